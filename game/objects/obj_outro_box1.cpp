// obj_outro_box1: the outro's first page, full size. The director starts
// its animation; it holds the last frame.
#include "scripts/outro_panel.h"

GAME_EVENT(obj_outro_box1_Create_0) { outro::PanelCreate(c, 1); }

GAME_EVENT(obj_outro_box1_Step_0)
{
    outro::FadeIn(c, 0.02);
    outro::HoldLastFrame(c);
}
