// obj_floor: a fixed 64 x 64 box of the physics world for the falling blocks
// to land on.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar size{var::size}, fix{var::fix};
} // namespace

GAME_EVENT(obj_floor_Create_0)
{
    size = 32;
    fix = physics_fixture_create();
    physics_fixture_set_box_shape(fix, size, size);
    physics_fixture_set_density(fix, 0);
    physics_fixture_set_restitution(fix, 0.1);
    physics_fixture_set_collision_group(fix, 0);
    physics_fixture_set_linear_damping(fix, 0.1);
    physics_fixture_set_angular_damping(fix, 0.1);
    physics_fixture_set_friction(fix, 0.2);
    physics_fixture_bind(fix, id);
    physics_fixture_delete(fix);
}
