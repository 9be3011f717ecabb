// obj_outro_box2: the second page's upper panel. Once opaque it loops: a
// long look at its first frame, a short one at its second.
#include "scripts/outro_panel.h"

using namespace kit;

GAME_EVENT(obj_outro_box2_Create_0) { outro::PanelCreate(c, 2); }

GAME_EVENT(obj_outro_box2_Step_0)
{
    outro::FadeIn(c, 0.05);
    if (Ge(c.B(bvar::image_alpha).v, 1))
        c.SetB(bvar::image_speed, Val(Lt(c.B(bvar::image_index).v, 1) ? 0.004 : 0.1).v);
}
