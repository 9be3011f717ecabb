// obj_outro_box2: the second page's upper panel. Once opaque it loops: a
// long look at its first frame, a short one at its second.
#include "scripts/outro_panel.h"

using namespace outro;

GAME_EVENT(obj_outro_box2_Create_0) { PanelCreate(c, 2); }

GAME_EVENT(obj_outro_box2_Step_0)
{
    FadeIn(c, 0.05);
    if (image_alpha >= 1) image_speed = image_index < 1 ? 0.004 : 0.1;
}
