// The room draw pass: the current room, its views and its GUI layer.
#pragma once

#include "Room/Legacy_Draw.h"

void Room_Draw();
// One view's content: clear, Draw Begin, the room's layers or legacy
// content, Draw End.
void Room_DrawView(const RoomDrawRect& rect);
// One draw event over the room's visible live instances in draw order.
void Room_DrawEventPass(const RoomDrawRect& rect, int type, int subtype);
// The same; with clearFirst the target is cleared with the window colour
// just before the first handler runs, and beforeFirst (when given) runs
// before that. Whether the clear happened.
bool Room_DrawEventPassClearing(const RoomDrawRect& rect, int type, int subtype, bool clearFirst,
                                void (*beforeFirst)() = nullptr);
// Fits the render size to the current room or its view ports (room start
// and game load).
void Room_FitWindow();

// The region being drawn (the view's, or the GUI's during the GUI events).
RoomDrawRect Room_GetDrawRect();
// The texture-list id of the surface the current view draws into; -1 when
// it draws into its port.
int Room_GetViewTarget();

// Start state (a fresh process, tests).
void RoomDraw_ResetState();
