// obj_Fog: two drifting fog layers and a blizzard layer over the whole
// room, cut out of the base's interior while the camera is close.
#include <algorithm>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

double Weather(int slot) { return Num(ObjGet(obj_Weather, slot).v); }
double Noise(Ctx& c, double t) { return Num(c.Script(scr::sin_noise, {t}).v); }

struct Layer {
    int noiseX, noiseY, multX, multY, time;
};
const Layer kLayers[] = {
    {var::windNoisePosX_01, var::windNoisePosY_01, var::noiseMultiplierX_01, var::noiseMultiplierY_01,
     var::noiseTimeMultiplier_01},
    {var::windNoisePosX_02, var::windNoisePosY_02, var::noiseMultiplierX_02, var::noiseMultiplierY_02,
     var::noiseTimeMultiplier_02},
    {var::windNoisePosX_blizzard, var::windNoisePosY_blizzard, var::noiseMultiplierX_blizzard,
     var::noiseMultiplierY_blizzard, var::noiseTimeMultiplier_blizzard},
};

} // namespace

GAME_EVENT(obj_Fog_Create_0)
{
    for (int slot : {var::windPosX_01, var::windPosX_02, var::windPosX_blizzard, var::windNoisePosX_01,
                     var::windNoisePosY_01, var::windNoisePosX_02, var::windNoisePosY_02, var::windNoisePosX_blizzard,
                     var::windNoisePosY_blizzard, var::blizzardAlfa, var::zoomAlpha, var::localTimeX, var::localTimeY})
        SetV(c, slot, 0);
    SetV(c, var::blizzardAlfaChangeSpeed, 1.5);
    SetV(c, var::zoomaAlphaChangeSpeed, 1.5);
    SetV(c, var::fogShader, sha_Fog);
    auto uniform = [&](int slot, const char* name) {
        c.Set(slot, Val(c.Call(fn::shader_get_uniform, {Val(c.V(var::fogShader)), name})).v);
    };
    auto sampler = [&](int slot, const char* name) {
        c.Set(slot, Val(c.Call(fn::shader_get_sampler_index, {Val(c.V(var::fogShader)), name})).v);
    };
    uniform(var::scaleXHandler_01, "scaleX_01");
    uniform(var::scaleXHandler_blizzard, "scaleX_blizzard");
    uniform(var::offsetXHandler_01, "offsetX_01");
    uniform(var::offsetXHandler_02, "offsetX_02");
    uniform(var::offsetXHandler_blizzard, "offsetX_blizzard");
    uniform(var::offsetYHandler_01, "offsetY_01");
    uniform(var::offsetYHandler_02, "offsetY_02");
    uniform(var::offsetYHandler_blizzard, "offsetY_blizzard");
    uniform(var::alphaHandler_01, "alpha_01");
    uniform(var::alphaHandler_mask, "alpha_mask");
    uniform(var::alphaHandler_blizzard, "alpha_blizzard");
    sampler(var::fogSampler_01, "fogTex_01");
    sampler(var::fogSampler_02, "fogTex_02");
    sampler(var::fogSampler_blizzard, "fogTex_blizzard");
    sampler(var::fogSampler_mask, "fogTex_mask");
    c.Set(var::fogTex_01, Val(c.Call(fn::sprite_get_texture, {sp_Fog_01, 0})).v);
    c.Set(var::fogTex_02, Val(c.Call(fn::sprite_get_texture, {sp_Fog_02, 0})).v);
    c.Set(var::fogTex_blizzard, Val(c.Call(fn::sprite_get_texture, {sp_Fog_blizzard, 0})).v);
    c.Set(var::fogTex_mask, Val(c.Call(fn::sprite_get_texture, {sp_Fog_Mask, 0})).v);
    SetV(c, var::windMultiplier_02, 0.25);
    SetV(c, var::windMultiplier_blizzard, 1.5);
    for (int slot : {var::noiseMultiplierX_01, var::noiseMultiplierX_02, var::noiseMultiplierX_blizzard})
        SetV(c, slot, 0.005);
    SetV(c, var::noiseMultiplierY_01, 0.25);
    SetV(c, var::noiseMultiplierY_02, 0.25);
    SetV(c, var::noiseMultiplierY_blizzard, 0.3);
    SetV(c, var::noiseTimeMultiplier_01, 0.1);
    SetV(c, var::noiseTimeMultiplier_02, 0.11);
    SetV(c, var::noiseTimeMultiplier_blizzard, 0.2);
    c.Set(var::xScale, Div(c.B(bvar::image_xscale).v, c.B(bvar::image_yscale).v).v);
}

GAME_EVENT(obj_Fog_Draw_0)
{
    double dt = Num(c.B(bvar::delta_time).v) * 0.000001;
    if (Weather(var::Pause) > 0.5) dt = 0;

    const Val zoom = ObjGet(obj_camera, var::zoom);
    if (Eq(zoom.v, 2)) SetV(c, var::zoomAlpha, V(c, var::zoomAlpha) - V(c, var::zoomaAlphaChangeSpeed) * dt);
    else if (Eq(zoom.v, 1)) SetV(c, var::zoomAlpha, V(c, var::zoomAlpha) + V(c, var::zoomaAlphaChangeSpeed) * dt);
    SetV(c, var::zoomAlpha, std::clamp(V(c, var::zoomAlpha), 0.0, 1.0));

    const double w =
        Weather(var::velocityX) * dt * Weather(var::windSpeedMultiplier) * Weather(var::FogToSnowSpeedRatio);
    SetV(c, var::windPosX_01, V(c, var::windPosX_01) - w * 1.5);
    SetV(c, var::windPosX_02, V(c, var::windPosX_02) - w * V(c, var::windMultiplier_02) * 1.5);
    SetV(c, var::windPosX_blizzard, V(c, var::windPosX_blizzard) - w * V(c, var::windMultiplier_blizzard) * 4.5);

    SetV(c, var::localTimeX, V(c, var::localTimeX) + dt * Weather(var::noiseX));
    SetV(c, var::localTimeY, V(c, var::localTimeY) + dt * Weather(var::noiseY));
    for (const Layer& l : kLayers) {
        const double t = V(c, l.time);
        SetV(c, l.noiseX, Noise(c, V(c, var::localTimeX) * t + t) * Weather(var::noiseX) * V(c, l.multX) * 0.1);
        SetV(c, l.noiseY, Noise(c, V(c, var::localTimeY) * t + t) * Weather(var::noiseY) * V(c, l.multY) * 0.1);
    }

    const double b = Weather(var::blizzard), alfa = V(c, var::blizzardAlfa), step = V(c, var::blizzardAlfaChangeSpeed) * dt;
    if (b > alfa) SetV(c, var::blizzardAlfa, std::min(alfa + step, b));
    else if (b < alfa) SetV(c, var::blizzardAlfa, std::max(alfa - step, b));

    if (!True(c.Call(fn::shader_is_compiled, {sha_Fog}))) return;
    const Val engineer = ObjGet(obj_draw_powerpland, var::engeneer);
    if (Eq(engineer.v, 0)) c.Set(var::fogTex_mask, Val(c.Call(fn::sprite_get_texture, {sp_Fog_Mask, 1})).v);
    else if (Eq(engineer.v, 1)) c.Set(var::fogTex_mask, Val(c.Call(fn::sprite_get_texture, {sp_Fog_Mask, 0})).v);
    c.Call(fn::texture_set_repeat, {true});
    c.Call(fn::shader_set, {sha_Fog});
    auto set = [&](int handle, double v) { c.Call(fn::shader_set_uniform_f, {Val(c.V(handle)), v}); };
    set(var::scaleXHandler_01, V(c, var::xScale));
    set(var::scaleXHandler_blizzard, V(c, var::xScale) * 0.6);
    set(var::offsetXHandler_01, V(c, var::windPosX_01) + V(c, var::windNoisePosX_01));
    set(var::offsetXHandler_02, V(c, var::windPosX_02) + V(c, var::windNoisePosX_02));
    set(var::offsetXHandler_blizzard, V(c, var::windPosX_blizzard) + V(c, var::windNoisePosX_blizzard));
    set(var::offsetYHandler_01, V(c, var::windNoisePosY_01));
    set(var::offsetYHandler_02, V(c, var::windNoisePosY_02));
    set(var::offsetYHandler_blizzard, V(c, var::windNoisePosY_blizzard));
    set(var::alphaHandler_01, Weather(var::FogAlpha));
    set(var::alphaHandler_mask, V(c, var::zoomAlpha));
    set(var::alphaHandler_blizzard, V(c, var::blizzardAlfa));
    for (auto [sampler, texture] : {std::pair{var::fogSampler_01, var::fogTex_01}, {var::fogSampler_02, var::fogTex_02},
                                    {var::fogSampler_blizzard, var::fogTex_blizzard},
                                    {var::fogSampler_mask, var::fogTex_mask}})
        c.Call(fn::texture_set_stage, {Val(c.V(sampler)), Val(c.V(texture))});
    // alpha_01 scales the fog's whole opacity: at 0 or below no pixel of
    // it shows, so the room is not covered for nothing.
    if (!(Weather(var::FogAlpha) <= 0)) c.Call(fn::draw_self);
    c.Call(fn::shader_reset);
    c.Call(fn::texture_set_repeat, {false});
}
