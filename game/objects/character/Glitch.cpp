// The glitch of an afflicted member: bursts at random intervals with a
// glitch sound, the affliction spreading to the facility nearest to it, and
// the shader that distorts its picture while a burst lasts.
#include <vector>

#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Drives two linked counters on an afflicted member and turns a strength value into shader
// settings. GlitchStep starts a burst whenever glitch has run out, then counts both counters down
// and calls Spread, which writes to the nearest facility's variables. GlitchShader works apart
// from those counters: it scales its timers and random rolls by intensity. It leaves the shader
// set on return, so whatever is drawn next goes through it.
const SelfVar varnholtLevel{var::varnholtLevel}, glitch{var::glitch}, glitchTime{var::glitchTime},
    sEmitter{var::sEmitter}, uDispMap{var::uDispMap}, intensity{var::intensity}, uIntensity{var::uIntensity},
    uSkyColor{var::uSkyColor}, glitchUp{var::glitchUp}, glitchDown{var::glitchDown}, flicker{var::flicker},
    flickerTime{var::flickerTime}, uFilterRadius{var::uFilterRadius}, glitchUpTime{var::glitchUpTime},
    uFlipUp{var::uFlipUp}, glitchDownTime{var::glitchDownTime}, uFlipDown{var::uFlipDown},
    uDisplace{var::uDisplace}, uEffectScale{var::uEffectScale};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

double Random(Ctx& c, double n) { return Num(c.Call(fn::random, {n})); }
// The list must hold exactly one or four values: with the handle in front that makes 2 or 5
// arguments, and the default branch reads up to args[4].
void Uniform(const SelfVar& handle, std::initializer_list<Val> values)
{
    std::vector<Val> args{Val(handle)};
    args.insert(args.end(), values.begin(), values.end());
    switch (args.size()) {
    case 2: shader_set_uniform_f(args[0], args[1]); break;
    default: shader_set_uniform_f(args[0], args[1], args[2], args[3], args[4]); break;
    }
}

void Spread()
{
    const int32_t n = int32_t(Num(instance_nearest(Num(x), Num(y), obj_parent_active)));
    if (!instance_exists(n)) return;
    const double distance = Num(distance_to_object(n));
    // The facility's numbers (0 for anything else).
    auto number = [n](int slot) { return Val(Num(ObjGet(n, slot))); };
    // The rate is added on each call within range. With varnholt at -0.1 and a rate of 0.04, the
    // value goes -0.06, -0.02, 0.02, so glitchOn is set on the third call; the test below re-reads
    // the sum just stored.
    if (Val(distance) < 200 && number(var::damage) <= 0 && number(var::damagable) == 1) {
        ObjSet(n, var::varnholt, ObjGet(n, var::varnholt) + ObjGet(n, var::varnholtRate));
        if (number(var::glitchOn) == 0 && number(var::varnholt) >= 0) ObjSet(n, var::glitchOn, 1);
    } else if (number(var::varnholt) < 0.8) {
        // Reached when the facility is too far, damaged or not damagable. From 0.8 upwards
        // glitchOn is left as it is.
        ObjSet(n, var::glitchOn, 0);
    }
}

} // namespace

void GlitchStep(Ctx&)
{
    // Tested even during a pause: a pause freezes both counters, but falling below the level still
    // clears them.
    const bool afflicted = self::varnholt >= Num(varnholtLevel);
    if (afflicted && global::pause == 0) {
        if (glitch <= 0) {
            // At 0.01 a step, a value of 2 to 6 puts about 200 to 600 steps between bursts, while
            // glitchTime falls from 1 to 0 in about 40.
            glitch = irandom_range(2, 6);
            glitchTime = 1;
            audio_play_sound_on(sEmitter, choose(snd_glitch1, snd_glitch2, snd_glitch3, snd_glitch4), false, 0);
        }
        glitchTime += -0.025;
        glitch += -0.01;
        Spread();
    } else if (!afflicted) {
        glitch = 0;
        glitchTime = 0;
    }
}

void GlitchShader(Ctx& c)
{
    shader_set(shader_glitch);
    texture_set_stage(uDispMap, sprite_get_texture(sp_noise, 0));
    const double strength = Num(intensity);
    Uniform(uIntensity, {strength});
    Uniform(uSkyColor, {0.219607843137255, 0.752941176470588, 0.988235294117647, 1});
    // At strength 0 nothing is added, so the three timers stand still.
    const double grow = Num(delta_time) * strength;
    for (const SelfVar& v : {glitchUp, glitchDown, flicker}) v += grow;
    if (flicker > Num(flickerTime)) {
        Uniform(uFilterRadius, {Num(random_range(-3, 3)) * strength});
        flicker = 0;
        flickerTime = Random(c, 1);
    }
    if (glitchUp > Num(glitchUpTime)) {
        // At strength 0.5 the chance is 5 percent and the flip stays below 0.5; otherwise 0
        // switches it off.
        if (Random(c, 1) < 0.1 * strength) Uniform(uFlipUp, {Random(c, 1) * strength});
        else Uniform(uFlipUp, {0});
        glitchUp = 0;
        glitchUpTime = Random(c, 1) / 10;
    }
    if (glitchDown > Num(glitchDownTime)) {
        // Mirrors the upper flip: the neutral value is 1 and the random part is subtracted from
        // it.
        if (Random(c, 1) < 0.1 * strength) Uniform(uFlipDown, {1 - Random(c, 1) * strength});
        else Uniform(uFlipDown, {1});
        glitchDown = 0;
        glitchDownTime = Random(c, 1) / 10;
    }
    // Rolled on each call, without a timer.
    if (Random(c, 1) < 0.05 * strength) {
        Uniform(uDisplace, {Random(c, 1) * strength});
        Uniform(uEffectScale, {1 - Random(c, 1) * strength});
    } else {
        Uniform(uDisplace, {0});
    }
}

} // namespace crew
