// obj_screenshake and obj_monolithshake: an earthquake nudges the camera's
// goal point at random each step, sounds a rumble, tells the facilities how
// much damage it does and clears the quake flag when its alarm rings.
#include "kit/Kit.h"

using namespace kit;

namespace {

struct Shake {
    int steps, damage, sound;
    bool pitched;
    int jitterX;
};

constexpr Shake kOrdinary{120, 5, snd_earthquake, true, 10};
constexpr Shake kMonolith{300, 10, snd_monolithquake, false, 15};

void ShakeCreate(Ctx& c, const Shake& s)
{
    c.SetB(bvar::alarm, Val(s.steps).v, 0);
    ObjSet(obj_parent_active, var::earthquakeDamage, Val(s.damage).v);
    if (s.pitched) c.Call(fn::audio_sound_pitch, {s.sound, Val(c.Call(fn::random_range, {0.7, 1.1}))});
    c.Call(fn::audio_play_sound, {s.sound, 0, false});
}

// Each bound truncated, both included.
Val Jitter(Ctx& c, const Val& around, int by)
{
    const double v = Num(around.v);
    return Val(c.Call(fn::irandom_range, {double(int64_t(v - by)), double(int64_t(v + by))}));
}

void ShakeEndStep(Ctx& c, const Shake& s)
{
    if (!Eq(c.G(var::pause), 0)) return;
    ObjSet(obj_camera, var::targetX, Jitter(c, ObjGet(obj_camera, var::targetX), s.jitterX).v);
    ObjSet(obj_camera, var::targetY, Jitter(c, ObjGet(obj_camera, var::targetY), 50).v);
}

void ShakeAlarm(Ctx& c)
{
    c.SetG(var::earthquake, Val(0).v);
    c.Call(fn::instance_destroy, {c.B(bvar::id), false});
}

} // namespace

GAME_EVENT(obj_screenshake_Create_0) { ShakeCreate(c, kOrdinary); }
GAME_EVENT(obj_screenshake_Step_2) { ShakeEndStep(c, kOrdinary); }
GAME_EVENT(obj_screenshake_Alarm_0) { ShakeAlarm(c); }

GAME_EVENT(obj_monolithshake_Create_0) { ShakeCreate(c, kMonolith); }
GAME_EVENT(obj_monolithshake_Step_2) { ShakeEndStep(c, kMonolith); }
GAME_EVENT(obj_monolithshake_Alarm_0) { ShakeAlarm(c); }
