// Drawing of room layers, for rooms that have them.
#pragma once

struct RoomDrawRect;

// Draws the current room's layers, deepest first.
void Layer_DrawAll(const RoomDrawRect& rect);
// One draw event over the instances of the current room's layers, with the
// layers' begin and end scripts around each; with clearFirst the target is
// cleared with the window colour just before the first handler runs.
// Whether that happened.
bool Layer_DrawEventPass(const RoomDrawRect& rect, int type, int subtype, bool clearFirst);
