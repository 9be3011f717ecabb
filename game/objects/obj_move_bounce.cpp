// The one-shot eases of the easing room, each restarted by its alarm: a
// block that bounces to the right, a square that bounces up to full size,
// and four springing squares and circles (two of them with a random head
// start on each axis, one also rocking its angle).
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar scale{var::scale}, scale_x{var::scale_x}, scale_y{var::scale_y}, time_x{var::time_x},
    time_y{var::time_y}, start_x{var::start_x}, move_x{var::move_x}, angle{var::angle}, time_angle{var::time_angle};
struct self {
    static constexpr SelfVar time{var::time};
};

// Alarms count steps, so 2.5 seconds at a room speed of 60 is 150. An alarm fires once, which is
// why each Alarm event has to arm it again.
void Arm(Ctx& c, double seconds) { c.SetB(bvar::alarm, Val(seconds) * room_speed, 0); }

// time += 0.01 while below the limit.
void Advance(const SelfVar& t, double limit)
{
    // From 0 to a limit of 1 takes about a hundred steps; after that the time rests there, and the
    // shape holds its final pose until the alarm resets it.
    if (t < limit) t += 0.01;
}

Val Spring(Ctx& c, const SelfVar& t, double period, double damping)
{
    return c.Script(scr::jfx_spring, {t, period, damping});
}

void Scale(const Val& sx, const Val& sy)
{
    image_xscale = sx;
    image_yscale = sy;
}

void Random(const SelfVar& v, double low, double high) { v = random_range(low, high); }

// The uniform scalers: one easing time, one curve.
void UniformCreate(Ctx& c, double seconds)
{
    scale = 0;
    self::time = 0;
    Arm(c, seconds);
}

void UniformStep(const Val& value)
{
    scale = value;
    Scale(scale, scale);
}

void TwoAxisCreate(Ctx& c)
{
    // The handles are const, but assigning through one writes the instance's own field.
    for (const SelfVar& v : {scale_x, scale_y, time_x, time_y}) v = 0;
    Arm(c, 1);
}

void TwoAxisStep(Ctx& c, double period, double damping)
{
    // Each axis keeps its own time on the same curve. Both start at 0, so they move together until
    // the first alarm gives them different head starts.
    Advance(time_x, 1);
    scale_x = Spring(c, time_x, period, damping);
    Advance(time_y, 1);
    scale_y = Spring(c, time_y, period, damping);
    Scale(scale_x, scale_y);
}

void TwoAxisAlarm(Ctx& c)
{
    // A head start of 0.3 skips the first 30 steps of the curve, so the axis jumps straight into
    // the middle of its swing.
    Random(time_x, 0, 0.4);
    Random(time_y, 0, 0.4);
    Arm(c, 1);
}

} // namespace

GAME_EVENT(obj_move_bounce_Create_0)
{
    // Step rewrites x from this fixed origin; adding move_x to x itself would make the block drift
    // further each step.
    start_x = x;
    move_x = 0;
    self::time = 0;
    Arm(c, 2.5);
}

GAME_EVENT(obj_move_bounce_Alarm_0)
{
    self::time = 0;
    Arm(c, 2.5);
}

GAME_EVENT(obj_move_bounce_Step_0)
{
    Advance(self::time, 1);
    // A curve value of 0.5 puts the block 128 pixels right of its start, and 1 puts it at 256.
    move_x = c.Script(scr::jfx_bounce, {self::time}) * 256;
    x = start_x + move_x;
}

GAME_EVENT(obj_scale_bounce_Create_0) { UniformCreate(c, 2.5); }
GAME_EVENT(obj_scale_bounce_Alarm_0)
{
    self::time = 0;
    Arm(c, 2.5);
}
GAME_EVENT(obj_scale_bounce_Step_0)
{
    Advance(self::time, 1);
    UniformStep(c.Script(scr::jfx_bounce, {self::time}));
}

GAME_EVENT(obj_scale_spring1_Create_0) { UniformCreate(c, 2); }
GAME_EVENT(obj_scale_spring1_Alarm_0)
{
    self::time = 0;
    Arm(c, 2);
}
GAME_EVENT(obj_scale_spring1_Step_0)
{
    Advance(self::time, 1);
    UniformStep(Spring(c, self::time, 0.4, 10));
}

GAME_EVENT(obj_scale_spring4_Create_0) { UniformCreate(c, 3); }
GAME_EVENT(obj_scale_spring4_Alarm_0)
{
    self::time = 0;
    Arm(c, 3);
}
GAME_EVENT(obj_scale_spring4_Step_0)
{
    // The limit of 2 gives this weaker damping longer to settle. At 60 steps a second the
    // three-second alarm comes after 180 steps, with the time near 1.8.
    Advance(self::time, 2);
    UniformStep(Spring(c, self::time, 0.4, 4));
}

GAME_EVENT(obj_scale_spring3_Create_0) { TwoAxisCreate(c); }
GAME_EVENT(obj_scale_spring3_Alarm_0) { TwoAxisAlarm(c); }
GAME_EVENT(obj_scale_spring3_Step_0) { TwoAxisStep(c, 0.1, 8); }

GAME_EVENT(obj_scale_spring2_Create_0)
{
    TwoAxisCreate(c);
    angle = 0;
    time_angle = 0.1;
}
GAME_EVENT(obj_scale_spring2_Alarm_0)
{
    // Written out instead of calling TwoAxisAlarm because the angle needs a random start too,
    // never below the 0.1 that Create gives it.
    Random(time_x, 0, 0.4);
    Random(time_y, 0, 0.4);
    Random(time_angle, 0.1, 0.5);
    Arm(c, 1);
}
GAME_EVENT(obj_scale_spring2_Step_0)
{
    TwoAxisStep(c, 0.4, 10);
    // TwoAxisStep moves only the two scale times, so the angle's time is advanced here, before its
    // spring is read.
    Advance(time_angle, 1);
    // A spring value of 1 is a full turn and looks upright again, while 0.75 shows as 270 degrees.
    angle = 360 * Spring(c, time_angle, 0.4, 10);
    image_angle = angle;
}
