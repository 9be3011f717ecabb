// Views of the room draw pass.
#pragma once

// The view being drawn (view_current); 0 at start.
extern int View_Current;
void View_SetCurrent(int view);
