// obj_Snow: three layers of snow over the whole room, scrolled by the wind
// and a constant fall, shown with the weather's snow opacity.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar snowSampler_001{var::snowSampler_001}, snowSampler_002{var::snowSampler_002},
    snowSampler_003{var::snowSampler_003}, snowTex_001{var::snowTex_001}, snowTex_002{var::snowTex_002},
    snowTex_003{var::snowTex_003}, xStretchHandler{var::xStretchHandler}, yStretchHandler{var::yStretchHandler},
    xOffsetHandler{var::xOffsetHandler}, yOffsetHandler{var::yOffsetHandler}, snowAlphaHandler{var::snowAlphaHandler},
    timeHandler{var::timeHandler}, snowNoiseAmplitudeHandlerX{var::snowNoiseAmplitudeHandlerX},
    snowNoiseAmplitudeHandlerY{var::snowNoiseAmplitudeHandlerY}, windPosX{var::windPosX}, windPosY{var::windPosY},
    aspectRatio{var::aspectRatio}, baseScaleX{var::baseScaleX}, baseScaleY{var::baseScaleY},
    baseOffsetX{var::baseOffsetX}, baseOffsetY{var::baseOffsetY}, timer{var::timer};

double Weather(int slot) { return Num(ObjGet(obj_Weather, slot)); }

} // namespace

GAME_EVENT(obj_Snow_Create_0)
{
    snowSampler_001 = shader_get_sampler_index(sha_SnowOverlay, "snowTex_01");
    snowSampler_002 = shader_get_sampler_index(sha_SnowOverlay, "snowTex_02");
    snowSampler_003 = shader_get_sampler_index(sha_SnowOverlay, "snowTex_03");
    snowTex_001 = sprite_get_texture(sp_SnowOverlay_01, 0);
    snowTex_002 = sprite_get_texture(sp_SnowOverlay_02, 0);
    snowTex_003 = sprite_get_texture(sp_SnowOverlay_03, 0);
    xStretchHandler = shader_get_uniform(sha_SnowOverlay, "stretchX");
    yStretchHandler = shader_get_uniform(sha_SnowOverlay, "stretchY");
    xOffsetHandler = shader_get_uniform(sha_SnowOverlay, "offsetX");
    yOffsetHandler = shader_get_uniform(sha_SnowOverlay, "offsetY");
    snowAlphaHandler = shader_get_uniform(sha_SnowOverlay, "snowAlpha");
    timeHandler = shader_get_uniform(sha_SnowOverlay, "time");
    snowNoiseAmplitudeHandlerX = shader_get_uniform(sha_SnowOverlay, "amplitudeX");
    snowNoiseAmplitudeHandlerY = shader_get_uniform(sha_SnowOverlay, "amplitudeY");
    windPosX = 0;
    windPosY = 0;
    aspectRatio = c.B(bvar::view_wview, 0) / c.B(bvar::view_hview, 0);
    baseScaleX = 1;
    baseScaleY = 1;
    baseOffsetX = Num(c.B(bvar::view_xview, 0)) * Num(aspectRatio) / 5760;
    baseOffsetY = 1 - Num(c.B(bvar::view_wview, 0)) / 5940;
    timer = get_timer();
}

namespace {

// The fog's mask of the base's interior, lifted as the fog lifts it (its
// zoomAlpha: 0 zoomed in, the mask applied; the shader's maskAmount is the
// rest of it), placed from the fog's quad onto this one's: no snow falls
// inside the rooms seen from close by.
void InteriorMask()
{
    const int mask = int(Num(shader_get_sampler_index(sha_SnowOverlay, "snowTex_mask")));
    const Val amount = shader_get_uniform(sha_SnowOverlay, "maskAmount");
    const Val place = shader_get_uniform(sha_SnowOverlay, "maskPlace");
    if (!instance_exists(obj_Fog)) {
        shader_set_uniform_f(amount, 0);
        return;
    }
    const double fw = Num(ObjGetB(obj_Fog, bvar::sprite_width)), fh = Num(ObjGetB(obj_Fog, bvar::sprite_height));
    if (!(fw > 0 && fh > 0)) {
        shader_set_uniform_f(amount, 0);
        return;
    }
    texture_set_stage(mask, ObjGet(obj_Fog, var::fogTex_mask));
    shader_set_uniform_f(amount, 1 - Num(ObjGet(obj_Fog, var::zoomAlpha)));
    shader_set_uniform_f(place, Num(sprite_width) / fw, Num(sprite_height) / fh,
                         (Num(x) - Num(ObjGetB(obj_Fog, bvar::x))) / fw, (Num(y) - Num(ObjGetB(obj_Fog, bvar::y))) / fh);
}

} // namespace

GAME_EVENT(obj_Snow_Draw_0)
{
    if (!shader_is_compiled(sha_SnowOverlay)) return;
    texture_set_repeat(true);
    if (ObjGet(obj_Weather, var::Pause) == 0) {
        // r is the game's own frame rate factor, secondsRatio.
        const double r = Num(ObjGet(obj_game_control, var::secondsRatio));
        const double m = Weather(var::windSpeedMultiplier);
        windPosX = Num(windPosX) - Weather(var::velocityX) * m * r * 100;
        windPosY = Num(windPosY) - (Weather(var::velocityY) * m + Weather(var::gravityEffect)) * r * 100;
        timer = get_timer();
    }
    shader_set(sha_SnowOverlay);
    texture_set_stage(snowSampler_001, snowTex_001);
    texture_set_stage(snowSampler_002, snowTex_002);
    texture_set_stage(snowSampler_003, snowTex_003);
    shader_set_uniform_f(timeHandler, Num(timer) * Weather(var::DeltaTimeMultiplier));
    shader_set_uniform_f(snowNoiseAmplitudeHandlerX, Weather(var::noiseX));
    shader_set_uniform_f(snowNoiseAmplitudeHandlerY, Weather(var::noiseY));
    shader_set_uniform_f(snowAlphaHandler, Weather(var::SnowAlpha));
    shader_set_uniform_f(xStretchHandler, Num(baseScaleX) * Num(image_xscale));
    shader_set_uniform_f(yStretchHandler, Num(baseScaleY) * Num(image_yscale));
    shader_set_uniform_f(xOffsetHandler, Num(baseOffsetX) + Num(windPosX));
    shader_set_uniform_f(yOffsetHandler, Num(baseOffsetY) + Num(windPosY));
    InteriorMask();
    // The shader's opacity is its texels' times snowAlpha: at 0 or below
    // every pixel it would write is transparent and none shows, so the
    // room is not covered for nothing (three texture reads and a dozen
    // sines a pixel on a software rasteriser).
    if (!(Weather(var::SnowAlpha) <= 0)) draw_self();
    shader_reset();
    texture_set_repeat(false);
}
