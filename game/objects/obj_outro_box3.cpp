// obj_outro_box3: the panel below it, playing its frames once as it fades
// in.
#include "scripts/outro_panel.h"

using namespace outro;

GAME_EVENT(obj_outro_box3_Create_0) { PanelCreate(c, 3); }

GAME_EVENT(obj_outro_box3_Step_0)
{
    FadeIn(c, 0.05);
    if (image_alpha > 0) image_speed = 0.033;
    HoldLastFrame(c);
}
