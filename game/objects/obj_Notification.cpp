// obj_Notification: one bar of the notification stack, sliding to its place
// at fixed speeds in real time and ending by its time limit or when the
// player has notifications off.
#include <cmath>

#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

bool Sounding(Ctx& c) { return Eq(c.G(var::notifications), 1) && Eq(c.G(var::survival), 0); }

// Moves position towards target by at most speed × the frame's seconds,
// landing exactly on it.
void Move(Ctx& c, int position, int target, int speed)
{
    Val d = Sub(c.V(target), c.V(position));
    const Val s = Mul(Mul(c.V(speed), c.B(bvar::delta_time).v).v, c.V(var::MillisToSeconds));
    if (Gt(Val(c.Call(fn::abs, {d})).v, Num(s.v))) d = Mul(s.v, c.Call(fn::sign, {d}));
    c.Set(position, Add(c.V(position), d.v).v);
}

} // namespace

GAME_EVENT(obj_Notification_Create_0)
{
    c.Set(var::Height, Val(40).v);
    c.Set(var::Width, Val(360).v);
    c.Set(var::Xposition, Val(0).v);
    c.Set(var::Yposition, Val(0).v);
    c.Set(var::TargetYPosition, Val(-1000000).v);
    c.Set(var::TargetXPosition, Val(-10000).v);
    c.Set(var::MoveSpeedX, Val(1000).v);
    c.Set(var::MoveSpeedY, Val(300).v);
    c.Set(var::IsAlive, Val(1).v);
    c.Set(var::IsTimeLimited, Val(0).v);
    c.Set(var::OwnerPanel, Val().v);
    c.Set(var::MillisToSeconds, Val(0.000001).v);
    c.Set(var::TimeToDelete, Val(c.Call(fn::random_range, {0.5, 13.5})).v);
    c.Set(var::Icon, Val(1).v);
    c.Set(var::Message, Val("").v);
    if (Sounding(c)) c.Call(fn::audio_play_sound, {snd_notification_on, 0, false});
}

GAME_EVENT(obj_Notification_Step_0)
{
    Move(c, var::Yposition, var::TargetYPosition, var::MoveSpeedY);
    Move(c, var::Xposition, var::TargetXPosition, var::MoveSpeedX);
    if (True(c.V(var::IsTimeLimited))) {
        c.Set(var::TimeToDelete,
              Sub(c.V(var::TimeToDelete), Mul(c.V(var::MillisToSeconds), c.B(bvar::delta_time).v).v).v);
        if (Lt(c.V(var::TimeToDelete), 0)) c.Set(var::IsAlive, Val(0).v);
    }
    if (Eq(c.G(var::notifications), 0) || Eq(c.G(var::survival), 1)) c.Set(var::IsAlive, Val(0).v);
}

GAME_EVENT(obj_Notification_Draw_64)
{
    const double x = Num(c.V(var::Xposition)), y = Num(c.V(var::Yposition));
    const double w = Num(c.V(var::Width)), h = Num(c.V(var::Height));
    c.Call(fn::draw_set_colour, {0});
    c.Call(fn::draw_rectangle, {x, y, x + w, y + h, false});
    c.Call(fn::draw_sprite, {spr_notification_icon, std::trunc(Num(c.V(var::Icon))), x + h / 2 + 5, y + h / 2});
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_font, {Val(c.G(var::fontNotification))});
    c.Call(fn::draw_set_valign, {1});
    c.Call(fn::draw_set_halign, {2});
    c.Call(fn::draw_text, {x + w - 15, y + h / 2, Val(c.V(var::Message))});
}
