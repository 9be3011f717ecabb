// obj_outro_box4: the right-hand panel; it comes only once the first page
// has played to its end.
#include "scripts/outro_panel.h"

using namespace kit;

GAME_EVENT(obj_outro_box4_Create_0) { outro::PanelCreate(c, 4); }

GAME_EVENT(obj_outro_box4_Step_0)
{
    const double first = Num(ObjGetB(obj_outro_box1, bvar::image_index).v);
    const double frames = Num(ObjGetB(obj_outro_box1, bvar::image_number).v);
    if (Gt(Val(first).v, frames - 1)) outro::FadeIn(c, 0.05);
    if (Ge(c.B(bvar::image_alpha).v, 1)) c.SetB(bvar::image_speed, Val(0.02).v);
    outro::HoldLastFrame(c);
}
