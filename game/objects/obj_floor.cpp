// obj_floor: a fixed 64 x 64 box of the physics world for the falling blocks
// to land on.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_floor_Create_0)
{
    c.Set(var::size, Val(32).v);
    c.Set(var::fix, Val(c.Call(fn::physics_fixture_create)).v);
    const Val fix(c.V(var::fix)), size(c.V(var::size));
    c.Call(fn::physics_fixture_set_box_shape, {fix, size, size});
    c.Call(fn::physics_fixture_set_density, {fix, 0});
    c.Call(fn::physics_fixture_set_restitution, {fix, 0.1});
    c.Call(fn::physics_fixture_set_collision_group, {fix, 0});
    c.Call(fn::physics_fixture_set_linear_damping, {fix, 0.1});
    c.Call(fn::physics_fixture_set_angular_damping, {fix, 0.1});
    c.Call(fn::physics_fixture_set_friction, {fix, 0.2});
    c.Call(fn::physics_fixture_bind, {fix, c.B(bvar::id)});
    c.Call(fn::physics_fixture_delete, {fix});
}
