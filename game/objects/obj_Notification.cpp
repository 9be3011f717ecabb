// obj_Notification: one bar of the notification stack, sliding to its place
// at fixed speeds in real time and ending by its time limit or when the
// player has notifications off.
#include <cmath>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;

const SelfVar Height{var::Height}, Width{var::Width}, Xposition{var::Xposition}, Yposition{var::Yposition},
    TargetYPosition{var::TargetYPosition}, TargetXPosition{var::TargetXPosition}, MoveSpeedX{var::MoveSpeedX},
    MoveSpeedY{var::MoveSpeedY}, IsAlive{var::IsAlive}, IsTimeLimited{var::IsTimeLimited},
    OwnerPanel{var::OwnerPanel}, MillisToSeconds{var::MillisToSeconds}, TimeToDelete{var::TimeToDelete},
    Icon{var::Icon}, Message{var::Message};
struct global {
    static constexpr GlobalVar notifications{var::notifications}, survival{var::survival},
        fontNotification{var::fontNotification};
};

// Both flags must match exactly. For values other than 0 and 1 this test is not the inverse of the
// one that ends a bar in Step.
bool Sounding() { return global::notifications == 1 && global::survival == 0; }

// Moves position towards target by at most speed × the frame's seconds,
// landing exactly on it.
void Move(Ctx& c, const SelfVar& position, const SelfVar& target, const SelfVar& speed)
{
    Val d = target - position;
    // delta_time counts microseconds, and the 0.000001 in MillisToSeconds turns it into seconds.
    // At speed 300 and a 20000 microsecond frame, s is 6 pixels: 900 away, the bar moves 6; 4
    // away, d stays 4 and the bar lands on the target.
    const Val s = speed * delta_time * MillisToSeconds;
    if (Val(c.Call(fn::abs, {d})) > Num(s)) d = s * sign(d);
    position = position + d;
}

} // namespace

GAME_EVENT(obj_Notification_Create_0)
{
    Height = 40;
    Width = 360;
    Xposition = 0;
    Yposition = 0;
    // A placeholder far above the screen. The panel's Step overwrites it for each bar in its list,
    // with 960 for the first: 1000 - 0 - 40.
    TargetYPosition = -1000000;
    TargetXPosition = -10000;
    MoveSpeedX = 1000;
    MoveSpeedY = 300;
    IsAlive = 1;
    IsTimeLimited = 0;
    OwnerPanel = Val::Undefined();
    MillisToSeconds = 0.000001;
    // In seconds, and without effect while IsTimeLimited is 0, since Step then never counts it
    // down.
    TimeToDelete = random_range(0.5, 13.5);
    Icon = 1;
    Message = "";
    if (Sounding()) audio_play_sound(snd_notification_on, 0, false);
}

GAME_EVENT(obj_Notification_Step_0)
{
    Move(c, Yposition, TargetYPosition, MoveSpeedY);
    Move(c, Xposition, TargetXPosition, MoveSpeedX);
    if (IsTimeLimited) {
        TimeToDelete = TimeToDelete - MillisToSeconds * delta_time;
        // Ending is only a mark here. The panel's Step finds it, takes the bar off its list and
        // then destroys it; a bar that destroyed itself would leave its id in that list, where the
        // panel still reads its Height.
        if (TimeToDelete < 0) IsAlive = 0;
    }
    if (global::notifications == 0 || global::survival == 1) IsAlive = 0;
}

// Draw event 64 is GameMaker's Draw GUI, so positions are in screen layer coordinates and do not
// move with the camera.
GAME_EVENT(obj_Notification_Draw_64)
{
    const double px = Num(Xposition), py = Num(Yposition);
    const double w = Num(Width), h = Num(Height);
    draw_set_colour(0);
    draw_rectangle(px, py, px + w, py + h, false);
    draw_sprite(spr_notification_icon, std::trunc(Num(Icon)), px + h / 2 + 5, py + h / 2);
    draw_set_colour(c_white);
    draw_set_font(global::fontNotification);
    draw_set_valign(1);
    // Right alignment with middle height: the message ends 15 pixels inside the right edge, at px
    // + 345 for a width of 360, and grows leftwards.
    draw_set_halign(2);
    draw_text(px + w - 15, py + h / 2, Message);
}
