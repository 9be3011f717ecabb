// Instance creation code of the game room: the trees of the forest and the
// wastelands.
#include "objects/character/Character.h"

namespace crew {
namespace {

void Sprite(Ctx& c, int sprite) { SetB(c, bvar::sprite_index, sprite); }

} // namespace
} // namespace crew

GAME_ROOMCC(rm_game_457)
{
    using namespace crew;
    Sprite(c, spr_tree5);
}
GAME_ROOMCC(rm_game_456)
{
    using namespace crew;
    Sprite(c, spr_tree6);
}
GAME_ROOMCC(rm_game_450)
{
    using namespace crew;
    Sprite(c, spr_tree4);
}
GAME_ROOMCC(rm_game_440)
{
    using namespace crew;
    Sprite(c, spr_tree1);
}
GAME_ROOMCC(rm_game_449)
{
    using namespace crew;
    Sprite(c, spr_tree3);
}
GAME_ROOMCC(rm_game_454)
{
    using namespace crew;
    Sprite(c, spr_tree5);
}
GAME_ROOMCC(rm_game_455)
{
    using namespace crew;
    Sprite(c, spr_tree2);
}

GAME_ROOMCC(rm_game_445)
{
    using namespace crew;
    if (GIs(c, var::survival, 1)) c.Call(fn::instance_destroy);
    Set(c, var::downloadRate, 0.5);
}

GAME_ROOMCC(rm_game_447)
{
    using namespace crew;
    Sprite(c, spr_waypoint_wastes2);
    SetB(c, bvar::depth, -19);
    if (GIs(c, var::difficulty, 2)) Set(c, var::downloadRate, 0.5);
}

GAME_ROOMCC(rm_game_448)
{
    using namespace crew;
    Sprite(c, spr_waypoint_wastes3);
    SetB(c, bvar::depth, -13);
}

GAME_ROOMCC(rm_game_451)
{
    using namespace crew;
    Sprite(c, spr_waypoint_wastes3);
    SetB(c, bvar::depth, -13);
    Set(c, var::amount, 500000);
}
