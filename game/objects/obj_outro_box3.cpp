// obj_outro_box3: the panel below it, playing its frames once as it fades
// in.
#include "scripts/outro_panel.h"

using namespace kit;

GAME_EVENT(obj_outro_box3_Create_0) { outro::PanelCreate(c, 3); }

GAME_EVENT(obj_outro_box3_Step_0)
{
    outro::FadeIn(c, 0.05);
    if (Gt(c.B(bvar::image_alpha).v, 0)) c.SetB(bvar::image_speed, Val(0.033).v);
    outro::HoldLastFrame(c);
}
