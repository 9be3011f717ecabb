// The glitch of an afflicted member: bursts at random intervals with a
// glitch sound, the affliction spreading to the facility nearest to it, and
// the shader that distorts its picture while a burst lasts.
#include <vector>

#include "objects/character/Character.h"

namespace crew {

namespace {

double Random(Ctx& c, double n) { return Num(c.Call(fn::random, {n})); }
void Uniform(Ctx& c, int handle, std::initializer_list<Val> values)
{
    std::vector<Val> args{Val(c.V(handle))};
    args.insert(args.end(), values.begin(), values.end());
    switch (args.size()) {
    case 2: c.Call(fn::shader_set_uniform_f, {args[0], args[1]}); break;
    default: c.Call(fn::shader_set_uniform_f, {args[0], args[1], args[2], args[3], args[4]}); break;
    }
}

void Spread(Ctx& c)
{
    const int32_t n = int32_t(Num(c.Call(fn::instance_nearest, {B(c, bvar::x), B(c, bvar::y), obj_parent_active})));
    if (!Exists(c, n)) return;
    const double distance = Num(c.Call(fn::distance_to_object, {n}));
    if (LtN(distance, 200) && LeN(O(n, var::damage), 0) && EqN(O(n, var::damagable), 1)) {
        ObjSet(n, var::varnholt, kit::Add(ObjGet(n, var::varnholt).v, ObjGet(n, var::varnholtRate).v).v);
        if (EqN(O(n, var::glitchOn), 0) && GeN(O(n, var::varnholt), 0)) OSet(n, var::glitchOn, 1);
    } else if (LtN(O(n, var::varnholt), 0.8)) {
        OSet(n, var::glitchOn, 0);
    }
}

} // namespace

void GlitchStep(Ctx& c)
{
    const bool afflicted = Ge(c.V(var::varnholt), V(c, var::varnholtLevel));
    if (afflicted && GIs(c, var::pause, 0)) {
        if (Le(c.V(var::glitch), 0)) {
            c.Set(var::glitch, Val(c.Call(fn::irandom_range, {2, 6})).v);
            Set(c, var::glitchTime, 1);
            const Val sound(c.Call(fn::choose, {snd_glitch1, snd_glitch2, snd_glitch3, snd_glitch4}));
            c.Call(fn::audio_play_sound_on, {Val(c.V(var::sEmitter)), sound, false, 0});
        }
        Inc(c, var::glitchTime, -0.025);
        Inc(c, var::glitch, -0.01);
        Spread(c);
    } else if (!afflicted) {
        Set(c, var::glitch, 0);
        Set(c, var::glitchTime, 0);
    }
}

void GlitchShader(Ctx& c)
{
    c.Call(fn::shader_set, {shader_glitch});
    c.Call(fn::texture_set_stage, {Val(c.V(var::uDispMap)), Val(c.Call(fn::sprite_get_texture, {sp_noise, 0}))});
    const double intensity = V(c, var::intensity);
    Uniform(c, var::uIntensity, {intensity});
    Uniform(c, var::uSkyColor, {0.219607843137255, 0.752941176470588, 0.988235294117647, 1});
    const double grow = B(c, bvar::delta_time) * intensity;
    for (int slot : {var::glitchUp, var::glitchDown, var::flicker}) Inc(c, slot, grow);
    if (Gt(c.V(var::flicker), V(c, var::flickerTime))) {
        Uniform(c, var::uFilterRadius, {Num(c.Call(fn::random_range, {-3, 3})) * intensity});
        Set(c, var::flicker, 0);
        Set(c, var::flickerTime, Random(c, 1));
    }
    if (Gt(c.V(var::glitchUp), V(c, var::glitchUpTime))) {
        if (Random(c, 1) < 0.1 * intensity) Uniform(c, var::uFlipUp, {Random(c, 1) * intensity});
        else Uniform(c, var::uFlipUp, {0});
        Set(c, var::glitchUp, 0);
        Set(c, var::glitchUpTime, Random(c, 1) / 10);
    }
    if (Gt(c.V(var::glitchDown), V(c, var::glitchDownTime))) {
        if (Random(c, 1) < 0.1 * intensity) Uniform(c, var::uFlipDown, {1 - Random(c, 1) * intensity});
        else Uniform(c, var::uFlipDown, {1});
        Set(c, var::glitchDown, 0);
        Set(c, var::glitchDownTime, Random(c, 1) / 10);
    }
    if (Random(c, 1) < 0.05 * intensity) {
        Uniform(c, var::uDisplace, {Random(c, 1) * intensity});
        Uniform(c, var::uEffectScale, {1 - Random(c, 1) * intensity});
    } else {
        Uniform(c, var::uDisplace, {0});
    }
}

} // namespace crew
