// The one-shot eases of the easing room, each restarted by its alarm: a
// block that bounces to the right, a square that bounces up to full size,
// and four springing squares and circles (two of them with a random head
// start on each axis, one also rocking its angle).
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

void Arm(Ctx& c, double seconds)
{
    c.SetB(bvar::alarm, Mul(Val(seconds).v, c.B(bvar::room_speed).v).v, 0);
}

// time += 0.01 while below the limit.
void Advance(Ctx& c, int slot, double limit)
{
    if (Lt(c.V(slot), limit)) SetV(c, slot, Add(c.V(slot), Val(0.01).v));
}

Val Spring(Ctx& c, int slot, double period, double damping)
{
    return c.Script(scr::jfx_spring, {Val(c.V(slot)), period, damping});
}

void Scale(Ctx& c, const Val& x, const Val& y)
{
    c.SetB(bvar::image_xscale, x.v);
    c.SetB(bvar::image_yscale, y.v);
}

void Random(Ctx& c, int slot, double low, double high)
{
    SetV(c, slot, Val(c.Call(fn::random_range, {low, high})));
}

// The uniform scalers: one easing time, one curve.
void UniformCreate(Ctx& c, double seconds)
{
    SetV(c, var::scale, 0);
    SetV(c, var::time, 0);
    Arm(c, seconds);
}

void UniformStep(Ctx& c, const Val& scale)
{
    SetV(c, var::scale, scale);
    Scale(c, Val(c.V(var::scale)), Val(c.V(var::scale)));
}

void TwoAxisCreate(Ctx& c)
{
    for (int slot : {var::scale_x, var::scale_y, var::time_x, var::time_y}) SetV(c, slot, 0);
    Arm(c, 1);
}

void TwoAxisStep(Ctx& c, double period, double damping)
{
    Advance(c, var::time_x, 1);
    SetV(c, var::scale_x, Spring(c, var::time_x, period, damping));
    Advance(c, var::time_y, 1);
    SetV(c, var::scale_y, Spring(c, var::time_y, period, damping));
    Scale(c, Val(c.V(var::scale_x)), Val(c.V(var::scale_y)));
}

void TwoAxisAlarm(Ctx& c)
{
    Random(c, var::time_x, 0, 0.4);
    Random(c, var::time_y, 0, 0.4);
    Arm(c, 1);
}

} // namespace

GAME_EVENT(obj_move_bounce_Create_0)
{
    SetV(c, var::start_x, c.B(bvar::x));
    SetV(c, var::move_x, 0);
    SetV(c, var::time, 0);
    Arm(c, 2.5);
}

GAME_EVENT(obj_move_bounce_Alarm_0)
{
    SetV(c, var::time, 0);
    Arm(c, 2.5);
}

GAME_EVENT(obj_move_bounce_Step_0)
{
    Advance(c, var::time, 1);
    SetV(c, var::move_x, Mul(c.Script(scr::jfx_bounce, {Val(c.V(var::time))}).v, Val(256).v));
    c.SetB(bvar::x, Add(c.V(var::start_x), c.V(var::move_x)).v);
}

GAME_EVENT(obj_scale_bounce_Create_0) { UniformCreate(c, 2.5); }
GAME_EVENT(obj_scale_bounce_Alarm_0)
{
    SetV(c, var::time, 0);
    Arm(c, 2.5);
}
GAME_EVENT(obj_scale_bounce_Step_0)
{
    Advance(c, var::time, 1);
    UniformStep(c, c.Script(scr::jfx_bounce, {Val(c.V(var::time))}));
}

GAME_EVENT(obj_scale_spring1_Create_0) { UniformCreate(c, 2); }
GAME_EVENT(obj_scale_spring1_Alarm_0)
{
    SetV(c, var::time, 0);
    Arm(c, 2);
}
GAME_EVENT(obj_scale_spring1_Step_0)
{
    Advance(c, var::time, 1);
    UniformStep(c, Spring(c, var::time, 0.4, 10));
}

GAME_EVENT(obj_scale_spring4_Create_0) { UniformCreate(c, 3); }
GAME_EVENT(obj_scale_spring4_Alarm_0)
{
    SetV(c, var::time, 0);
    Arm(c, 3);
}
GAME_EVENT(obj_scale_spring4_Step_0)
{
    Advance(c, var::time, 2);
    UniformStep(c, Spring(c, var::time, 0.4, 4));
}

GAME_EVENT(obj_scale_spring3_Create_0) { TwoAxisCreate(c); }
GAME_EVENT(obj_scale_spring3_Alarm_0) { TwoAxisAlarm(c); }
GAME_EVENT(obj_scale_spring3_Step_0) { TwoAxisStep(c, 0.1, 8); }

GAME_EVENT(obj_scale_spring2_Create_0)
{
    TwoAxisCreate(c);
    SetV(c, var::angle, 0);
    SetV(c, var::time_angle, 0.1);
}
GAME_EVENT(obj_scale_spring2_Alarm_0)
{
    Random(c, var::time_x, 0, 0.4);
    Random(c, var::time_y, 0, 0.4);
    Random(c, var::time_angle, 0.1, 0.5);
    Arm(c, 1);
}
GAME_EVENT(obj_scale_spring2_Step_0)
{
    TwoAxisStep(c, 0.4, 10);
    Advance(c, var::time_angle, 1);
    SetV(c, var::angle, Mul(Val(360).v, Spring(c, var::time_angle, 0.4, 10).v));
    c.SetB(bvar::image_angle, c.V(var::angle));
}
