// obj_screenshake and obj_monolithshake: an earthquake nudges the camera's
// goal point at random each step, sounds a rumble, tells the facilities how
// much damage it does and clears the quake flag when its alarm rings.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

struct Shake {
    int steps, damage, sound;
    bool pitched;
    int jitterX;
};

constexpr Shake kOrdinary{120, 5, snd_earthquake, true, 10};
constexpr Shake kMonolith{300, 10, snd_monolithquake, false, 15};

const GlobalVar earthquake{var::earthquake};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

void ShakeCreate(Ctx& c, const Shake& s)
{
    c.SetB(bvar::alarm, s.steps, 0);
    ObjSet(obj_parent_active, var::earthquakeDamage, s.damage);
    if (s.pitched) audio_sound_pitch(s.sound, random_range(0.7, 1.1));
    audio_play_sound(s.sound, 0, false);
}

// Each bound truncated, both included.
Val Jitter(const Val& around, int by)
{
    const double v = Num(around);
    return irandom_range(double(int64_t(v - by)), double(int64_t(v + by)));
}

void ShakeEndStep(const Shake& s)
{
    if (!(global::pause == 0)) return;
    ObjSet(obj_camera, var::targetX, Jitter(ObjGet(obj_camera, var::targetX), s.jitterX));
    ObjSet(obj_camera, var::targetY, Jitter(ObjGet(obj_camera, var::targetY), 50));
}

void ShakeAlarm()
{
    earthquake = 0;
    instance_destroy(id, false);
}

} // namespace

GAME_EVENT(obj_screenshake_Create_0) { ShakeCreate(c, kOrdinary); }
GAME_EVENT(obj_screenshake_Step_2) { ShakeEndStep(kOrdinary); }
GAME_EVENT(obj_screenshake_Alarm_0) { ShakeAlarm(); }

GAME_EVENT(obj_monolithshake_Create_0) { ShakeCreate(c, kMonolith); }
GAME_EVENT(obj_monolithshake_Step_2) { ShakeEndStep(kMonolith); }
GAME_EVENT(obj_monolithshake_Alarm_0) { ShakeAlarm(); }
