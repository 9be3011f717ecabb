// obj_foreground: the nearest scenery, in front of the crew and the
// facilities, moving against the camera by a quarter of its travel.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
// Shifts one anchor point with the camera and draws eight sprites at fixed offsets from it. Create
// sets the anchor's base, Step derives x from that base, and Draw places the pieces around x and
// y.
constexpr int c_white = 16777215;
const SelfVar vBaseX{var::vBaseX};
const GlobalVar survival{var::survival};
} // namespace

GAME_EVENT(obj_foreground_Create_0)
{
    x = 800;
    y = 1200;
    vBaseX = x;
}

// Worked out from the fixed base and not from the last x, so no error builds up: a camera at 4000
// gives 800 - 1000 = -200.
GAME_EVENT(obj_foreground_Step_0) { x = Num(vBaseX) - 0.25 * Num(ObjGetB(obj_camera, bvar::x)); }

GAME_EVENT(obj_foreground_Draw_0)
{
    const double px = Num(x), py = Num(y);
    const int s = survival == 0 ? 0 : 1;
    struct Piece {
        int sprite, frame;
        double x, y, scale, yscale;
    };
    const Piece pieces[] = {
        {spr_foreground00, 0, px - 512, py, 20, 1},          {spr_foreground01, s, px + 456, py, 1, 1},
        {spr_foreground00, 0, px + 6296, py, 30, 1},         {spr_foreground03, 0, px + 5296, py, 1, 1},
        {spr_foreground02, 0, px + 8296, py, 1, 1},          {spr_foreground04, s, px + 6896, py - 20, 1, 1},
        {spr_foreground09, 0, px + 14296, py + 1760, 2, 2},  {spr_foreground10, 0, px + 20000, py - 1700, 2, 2},
    };
    for (const Piece& p : pieces) draw_sprite_ext(p.sprite, p.frame, p.x, p.y, p.scale, p.yscale, 0, c_white, 1);
}
