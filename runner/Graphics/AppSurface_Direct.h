// Drawing the room straight into the frame. When the application surface
// would only be copied one to one into the frame, the room can be drawn
// into the frame itself and the copy saved. The surface then never holds
// the room, so this holds only for a game that can never look at the
// surface: one whose code links, or whose texts hold, no name that gives
// the surface's id or takes a surface by its number (the variable
// application_surface, surface_get_target, surface_getpixel, draw_surface,
// surface_copy, buffer_get_surface, view_surface_id, ...). Such a game
// never takes this path, from its first frame on. A frame that turns out to
// need the surface after all (a post-draw handler, a present that is more
// than a copy) copies the frame into the surface at that point and goes on
// as an ordinary frame.
#pragma once

// Sticky for the run: the game can name the application surface.
void AppSurface_NoteNamed();
bool AppSurface_Named();
// Whether a builtin or variable of this name can give the application
// surface's id or reach a surface by its number.
bool AppSurface_NameCanSeeSurface(const char* name);
// Notes the game as naming the surface when a name its code links, or a
// text of its string pool (a name it may look up while it runs), is one
// that can see the surface.
void AppSurface_NoteLinkedName(const char* name);
void AppSurface_ResetNamed();
// A surface id that a builtin was given: the application surface's (a game
// may hold its number without reading the variable) notes the game as
// naming it. Answers the id.
int AppSurface_NoteId(int id);

// Whether this frame's room is being drawn into the frame in place of the
// application surface.
bool AppSurface_DrawingDirect();
void AppSurface_SetDrawingDirect(bool on);
// Ends a direct frame: copies the frame into the surface, so that it holds
// what it would hold had the room been drawn into it. Nothing outside a
// direct frame.
void AppSurface_EndDirect(int id);
