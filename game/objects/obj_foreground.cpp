// obj_foreground: the nearest scenery, in front of the crew and the
// facilities, moving against the camera by a quarter of its travel.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

} // namespace

GAME_EVENT(obj_foreground_Create_0)
{
    c.SetB(bvar::x, Val(800).v);
    c.SetB(bvar::y, Val(1200).v);
    c.Set(var::vBaseX, c.B(bvar::x).v);
}

GAME_EVENT(obj_foreground_Step_0)
{
    c.SetB(bvar::x, Val(Num(c.V(var::vBaseX)) - 0.25 * Num(ObjGetB(obj_camera, bvar::x).v)).v);
}

GAME_EVENT(obj_foreground_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    const int s = Eq(c.G(var::survival), 0) ? 0 : 1;
    struct Piece {
        int sprite, frame;
        double x, y, scale, yscale;
    };
    const Piece pieces[] = {
        {spr_foreground00, 0, x - 512, y, 20, 1},          {spr_foreground01, s, x + 456, y, 1, 1},
        {spr_foreground00, 0, x + 6296, y, 30, 1},         {spr_foreground03, 0, x + 5296, y, 1, 1},
        {spr_foreground02, 0, x + 8296, y, 1, 1},          {spr_foreground04, s, x + 6896, y - 20, 1, 1},
        {spr_foreground09, 0, x + 14296, y + 1760, 2, 2},  {spr_foreground10, 0, x + 20000, y - 1700, 2, 2},
    };
    for (const Piece& p : pieces)
        c.Call(fn::draw_sprite_ext, {p.sprite, p.frame, p.x, p.y, p.scale, p.yscale, 0, c_white, 1});
}
