// obj_Snow: three layers of snow over the whole room, scrolled by the wind
// and a constant fall, shown with the weather's snow opacity.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

double Weather(int slot) { return Num(ObjGet(obj_Weather, slot).v); }

} // namespace

GAME_EVENT(obj_Snow_Create_0)
{
    auto sampler = [&](int slot, const char* name) {
        c.Set(slot, Val(c.Call(fn::shader_get_sampler_index, {sha_SnowOverlay, name})).v);
    };
    auto uniform = [&](int slot, const char* name) {
        c.Set(slot, Val(c.Call(fn::shader_get_uniform, {sha_SnowOverlay, name})).v);
    };
    sampler(var::snowSampler_001, "snowTex_01");
    sampler(var::snowSampler_002, "snowTex_02");
    sampler(var::snowSampler_003, "snowTex_03");
    c.Set(var::snowTex_001, Val(c.Call(fn::sprite_get_texture, {sp_SnowOverlay_01, 0})).v);
    c.Set(var::snowTex_002, Val(c.Call(fn::sprite_get_texture, {sp_SnowOverlay_02, 0})).v);
    c.Set(var::snowTex_003, Val(c.Call(fn::sprite_get_texture, {sp_SnowOverlay_03, 0})).v);
    uniform(var::xStretchHandler, "stretchX");
    uniform(var::yStretchHandler, "stretchY");
    uniform(var::xOffsetHandler, "offsetX");
    uniform(var::yOffsetHandler, "offsetY");
    uniform(var::snowAlphaHandler, "snowAlpha");
    uniform(var::timeHandler, "time");
    uniform(var::snowNoiseAmplitudeHandlerX, "amplitudeX");
    uniform(var::snowNoiseAmplitudeHandlerY, "amplitudeY");
    SetV(c, var::windPosX, 0);
    SetV(c, var::windPosY, 0);
    c.Set(var::aspectRatio, Div(c.B(bvar::view_wview, 0).v, c.B(bvar::view_hview, 0).v).v);
    SetV(c, var::baseScaleX, 1);
    SetV(c, var::baseScaleY, 1);
    SetV(c, var::baseOffsetX, Num(c.B(bvar::view_xview, 0).v) * V(c, var::aspectRatio) / 5760);
    SetV(c, var::baseOffsetY, 1 - Num(c.B(bvar::view_wview, 0).v) / 5940);
    c.Set(var::timer, Val(c.Call(fn::get_timer)).v);
}

GAME_EVENT(obj_Snow_Draw_0)
{
    if (!True(c.Call(fn::shader_is_compiled, {sha_SnowOverlay}))) return;
    c.Call(fn::texture_set_repeat, {true});
    if (Eq(ObjGet(obj_Weather, var::Pause).v, 0)) {
        // r is the game's own frame rate factor, secondsRatio.
        const double r = Num(ObjGet(obj_game_control, var::secondsRatio).v);
        const double m = Weather(var::windSpeedMultiplier);
        SetV(c, var::windPosX, V(c, var::windPosX) - Weather(var::velocityX) * m * r * 100);
        SetV(c, var::windPosY,
             V(c, var::windPosY) - (Weather(var::velocityY) * m + Weather(var::gravityEffect)) * r * 100);
        c.Set(var::timer, Val(c.Call(fn::get_timer)).v);
    }
    c.Call(fn::shader_set, {sha_SnowOverlay});
    for (auto [sampler, texture] : {std::pair{var::snowSampler_001, var::snowTex_001},
                                    {var::snowSampler_002, var::snowTex_002},
                                    {var::snowSampler_003, var::snowTex_003}})
        c.Call(fn::texture_set_stage, {Val(c.V(sampler)), Val(c.V(texture))});
    auto set = [&](int handle, double v) { c.Call(fn::shader_set_uniform_f, {Val(c.V(handle)), v}); };
    set(var::timeHandler, V(c, var::timer) * Weather(var::DeltaTimeMultiplier));
    set(var::snowNoiseAmplitudeHandlerX, Weather(var::noiseX));
    set(var::snowNoiseAmplitudeHandlerY, Weather(var::noiseY));
    set(var::snowAlphaHandler, Weather(var::SnowAlpha));
    set(var::xStretchHandler, V(c, var::baseScaleX) * Num(c.B(bvar::image_xscale).v));
    set(var::yStretchHandler, V(c, var::baseScaleY) * Num(c.B(bvar::image_yscale).v));
    set(var::xOffsetHandler, V(c, var::baseOffsetX) + V(c, var::windPosX));
    set(var::yOffsetHandler, V(c, var::baseOffsetY) + V(c, var::windPosY));
    // The shader's opacity is its texels' times snowAlpha: at 0 or below
    // every pixel it would write is transparent and none shows, so the
    // room is not covered for nothing (three texture reads and a dozen
    // sines a pixel on a software rasteriser).
    if (!(Weather(var::SnowAlpha) <= 0)) c.Call(fn::draw_self);
    c.Call(fn::shader_reset);
    c.Call(fn::texture_set_repeat, {false});
}
