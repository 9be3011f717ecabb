// Drawing the room straight into the frame. When the application surface
// would only be copied one to one into the frame, the room can be drawn
// into the frame itself and the copy saved. That holds only while nothing
// can look at the surface: a game that can name it (its code links the
// variable that gives its id, or reads it) never takes this path, and a
// frame that turns out to need the surface after all (a post-draw handler,
// a present that is more than a copy, a GUI handler that may read the
// surface by its number) copies the frame into the surface at that point
// and goes on as an ordinary frame.
#pragma once

// Sticky for the run: the game can name the application surface.
void AppSurface_NoteNamed();
bool AppSurface_Named();
// Notes the game as naming the surface when a name its code links is one
// that gives the surface's id.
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
