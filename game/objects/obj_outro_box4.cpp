// obj_outro_box4: the right-hand panel; it comes only once the first page
// has played to its end.
#include "scripts/outro_panel.h"

using namespace outro;

GAME_EVENT(obj_outro_box4_Create_0) { PanelCreate(c, 4); }

GAME_EVENT(obj_outro_box4_Step_0)
{
    const double first = Num(ObjGetB(obj_outro_box1, bvar::image_index));
    const double frames = Num(ObjGetB(obj_outro_box1, bvar::image_number));
    if (Val(first) > frames - 1) FadeIn(c, 0.05);
    if (image_alpha >= 1) image_speed = 0.02;
    HoldLastFrame(c);
}
