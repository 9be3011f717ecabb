// obj_move_bounce_physics1 and obj_move_bounce_physics2: blocks of the
// physics world that fall onto the floors, squash for one step when they
// land, stretch while they fall and are put back at their start by their
// alarm. The second is wider, bounces less and always squashes the same.
#include <cmath>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

struct Block {
    double halfWidthFactor;  // of half the sprite's width
    double restitution;
    double restX;
    double stretchStep, stretchMaxY;
    double firstPeriod, period;  // seconds
    bool squashBySpeed;
};

constexpr Block kBlock1{1, 0.6, 1, 0.108, 1.8, 4, 4, true};
constexpr Block kBlock2{1.5, 0.1, 1.5, 0.11, 1.6, 4, 3, false};

void Arm(Ctx& c, double seconds) { c.SetB(bvar::alarm, Mul(Val(seconds).v, c.B(bvar::room_speed).v).v, 0); }

void BlockCreate(Ctx& c, const Block& b, bool wide)
{
    const Val half = Div(c.B(bvar::sprite_width).v, Val(2).v);
    Val w = half, h = half;
    if (wide) {
        c.Set(var::size_w, Mul(half.v, Val(b.halfWidthFactor).v).v);
        c.Set(var::size_h, half.v);
        w = Val(c.V(var::size_w));
        h = Val(c.V(var::size_h));
    } else {
        c.Set(var::size, half.v);
    }
    c.Set(var::fix, Val(c.Call(fn::physics_fixture_create)).v);
    const Val fix(c.V(var::fix));
    c.Call(fn::physics_fixture_set_box_shape, {fix, w, h});
    c.Call(fn::physics_fixture_set_density, {fix, 0.5});
    c.Call(fn::physics_fixture_set_restitution, {fix, b.restitution});
    c.Call(fn::physics_fixture_set_collision_group, {fix, 0});
    c.Call(fn::physics_fixture_set_linear_damping, {fix, 0.1});
    c.Call(fn::physics_fixture_set_angular_damping, {fix, 0.1});
    c.Call(fn::physics_fixture_set_friction, {fix, 0.2});
    c.Call(fn::physics_fixture_bind, {fix, c.B(bvar::id)});
    c.Call(fn::physics_fixture_delete, {fix});
    SetV(c, var::on_ground, 0);
    SetV(c, var::landing, 0);
    SetV(c, var::scale_x, 1);
    SetV(c, var::scale_y, 1);
    SetV(c, var::impact_spd, 0);
    c.Set(var::start_x, c.B(bvar::x).v);
    c.Set(var::start_y, c.B(bvar::y).v);
    Arm(c, b.firstPeriod);
    c.SetB(bvar::phy_fixed_rotation, Val(1).v);
}

void BlockAlarm(Ctx& c, const Block& b)
{
    c.SetB(bvar::phy_position_x, c.V(var::start_x));
    c.SetB(bvar::phy_position_y, c.V(var::start_y));
    Arm(c, b.period);
}

void BlockCollision(Ctx& c) { c.Set(var::impact_spd, c.B(bvar::phy_speed_y).v); }

void BlockStep(Ctx& c, const Block& b)
{
    c.Set(var::scale_x, c.Script(scr::jfx_linear, {0.1, Val(c.V(var::scale_x)), b.restX}).v);
    c.Set(var::scale_y, c.Script(scr::jfx_linear, {0.1, Val(c.V(var::scale_y)), 1}).v);

    const Val below = Add(c.B(bvar::y).v, Val(4).v);
    if (True(c.Call(fn::physics_test_overlap, {c.B(bvar::x), below, 0, obj_floor}))) {
        SetV(c, var::on_ground, 1);
        if (Gt(c.V(var::landing), 0)) SetV(c, var::landing, V(c, var::landing) - 0.5);
    } else {
        SetV(c, var::on_ground, 0);
        SetV(c, var::landing, 1);
    }

    if (Gt(c.V(var::landing), 0) && Eq(c.V(var::on_ground), 1)) {
        if (!b.squashBySpeed) {
            SetV(c, var::scale_x, 1.8);
            SetV(c, var::scale_y, 0.8);
        } else {
            const Val a(c.Call(fn::abs, {Val(c.V(var::impact_spd))}));
            if (Lt(a.v, 3)) {
                SetV(c, var::scale_x, 1.1);
                SetV(c, var::scale_y, 0.9);
            } else if (Lt(a.v, 4)) {
                SetV(c, var::scale_x, 1.2);
                SetV(c, var::scale_y, 0.8);
            } else {
                SetV(c, var::scale_x, 1.5);
                SetV(c, var::scale_y, 0.5);
            }
        }
    }

    if (Eq(c.V(var::on_ground), 0) && Gt(c.B(bvar::phy_speed_y).v, 0)) {
        if (Gt(c.V(var::scale_x), 0.4)) SetV(c, var::scale_x, V(c, var::scale_x) - b.stretchStep);
        if (Lt(c.V(var::scale_y), b.stretchMaxY)) SetV(c, var::scale_y, V(c, var::scale_y) + b.stretchStep);
    }

    c.SetB(bvar::image_xscale, c.V(var::scale_x));
    c.SetB(bvar::image_yscale, c.V(var::scale_y));
}

} // namespace

GAME_EVENT(obj_move_bounce_physics1_Create_0) { BlockCreate(c, kBlock1, false); }
GAME_EVENT(obj_move_bounce_physics1_Alarm_0) { BlockAlarm(c, kBlock1); }
GAME_EVENT(obj_move_bounce_physics1_Step_0) { BlockStep(c, kBlock1); }
GAME_EVENT(obj_move_bounce_physics1_Collision_155) { BlockCollision(c); }

GAME_EVENT(obj_move_bounce_physics2_Create_0) { BlockCreate(c, kBlock2, true); }
GAME_EVENT(obj_move_bounce_physics2_Alarm_0) { BlockAlarm(c, kBlock2); }
GAME_EVENT(obj_move_bounce_physics2_Step_0) { BlockStep(c, kBlock2); }
GAME_EVENT(obj_move_bounce_physics2_Collision_155) { BlockCollision(c); }
