// obj_Fog: two drifting fog layers and a blizzard layer over the whole
// room, cut out of the base's interior while the camera is close.
#include <algorithm>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Keeps the motion of three texture layers in instance variables and hands it to sha_Fog when
// drawing. The create event zeroes the motion, looks up the shader's uniforms and samplers and
// sets the tuning factors; the draw event relies on all of these. Each draw first advances wind
// drift, noise and the two fades by the elapsed time, then sets the shader up, draws the instance
// and restores the drawing state. Wind, noise strength, fog opacity and pause are read from
// obj_Weather.
const SelfVar windPosX_01{var::windPosX_01}, windPosX_02{var::windPosX_02}, windPosX_blizzard{var::windPosX_blizzard},
    windNoisePosX_01{var::windNoisePosX_01}, windNoisePosY_01{var::windNoisePosY_01},
    windNoisePosX_02{var::windNoisePosX_02}, windNoisePosY_02{var::windNoisePosY_02},
    windNoisePosX_blizzard{var::windNoisePosX_blizzard}, windNoisePosY_blizzard{var::windNoisePosY_blizzard},
    blizzardAlfa{var::blizzardAlfa}, zoomAlpha{var::zoomAlpha}, localTimeX{var::localTimeX},
    localTimeY{var::localTimeY}, blizzardAlfaChangeSpeed{var::blizzardAlfaChangeSpeed},
    zoomaAlphaChangeSpeed{var::zoomaAlphaChangeSpeed}, fogShader{var::fogShader},
    scaleXHandler_01{var::scaleXHandler_01}, scaleXHandler_blizzard{var::scaleXHandler_blizzard},
    offsetXHandler_01{var::offsetXHandler_01}, offsetXHandler_02{var::offsetXHandler_02},
    offsetXHandler_blizzard{var::offsetXHandler_blizzard}, offsetYHandler_01{var::offsetYHandler_01},
    offsetYHandler_02{var::offsetYHandler_02}, offsetYHandler_blizzard{var::offsetYHandler_blizzard},
    alphaHandler_01{var::alphaHandler_01}, alphaHandler_mask{var::alphaHandler_mask},
    alphaHandler_blizzard{var::alphaHandler_blizzard}, fogSampler_01{var::fogSampler_01},
    fogSampler_02{var::fogSampler_02}, fogSampler_blizzard{var::fogSampler_blizzard},
    fogSampler_mask{var::fogSampler_mask}, fogTex_01{var::fogTex_01}, fogTex_02{var::fogTex_02},
    fogTex_blizzard{var::fogTex_blizzard}, fogTex_mask{var::fogTex_mask}, windMultiplier_02{var::windMultiplier_02},
    windMultiplier_blizzard{var::windMultiplier_blizzard}, noiseMultiplierX_01{var::noiseMultiplierX_01},
    noiseMultiplierX_02{var::noiseMultiplierX_02}, noiseMultiplierX_blizzard{var::noiseMultiplierX_blizzard},
    noiseMultiplierY_01{var::noiseMultiplierY_01}, noiseMultiplierY_02{var::noiseMultiplierY_02},
    noiseMultiplierY_blizzard{var::noiseMultiplierY_blizzard}, noiseTimeMultiplier_01{var::noiseTimeMultiplier_01},
    noiseTimeMultiplier_02{var::noiseTimeMultiplier_02}, noiseTimeMultiplier_blizzard{var::noiseTimeMultiplier_blizzard},
    xScale{var::xScale};

double Weather(int slot) { return Num(ObjGet(obj_Weather, slot)); }
double Noise(Ctx& c, double t) { return Num(c.Script(scr::sin_noise, {t})); }

// Holds variable handles rather than numbers, so assigning through a Layer writes to the current
// instance and one loop can serve the three layers.
struct Layer {
    SelfVar noiseX, noiseY, multX, multY, time;
};
// Copies the handles defined above, so it must stay below them: objects in one source file are
// initialised in the order of their definition.
const Layer kLayers[] = {
    {windNoisePosX_01, windNoisePosY_01, noiseMultiplierX_01, noiseMultiplierY_01, noiseTimeMultiplier_01},
    {windNoisePosX_02, windNoisePosY_02, noiseMultiplierX_02, noiseMultiplierY_02, noiseTimeMultiplier_02},
    {windNoisePosX_blizzard, windNoisePosY_blizzard, noiseMultiplierX_blizzard, noiseMultiplierY_blizzard,
     noiseTimeMultiplier_blizzard},
};

} // namespace

GAME_EVENT(obj_Fog_Create_0)
{
    windPosX_01 = 0;
    windPosX_02 = 0;
    windPosX_blizzard = 0;
    windNoisePosX_01 = 0;
    windNoisePosY_01 = 0;
    windNoisePosX_02 = 0;
    windNoisePosY_02 = 0;
    windNoisePosX_blizzard = 0;
    windNoisePosY_blizzard = 0;
    blizzardAlfa = 0;
    zoomAlpha = 0;
    localTimeX = 0;
    localTimeY = 0;
    // Change per second: a full fade from 0 to 1 takes about 0.67 seconds. The zoom fade below has
    // the same speed.
    blizzardAlfaChangeSpeed = 1.5;
    zoomaAlphaChangeSpeed = 1.5;
    // Must be set before the lookups that follow, which all go through it. The strings have to
    // match the names declared in the shader.
    fogShader = sha_Fog;
    scaleXHandler_01 = shader_get_uniform(fogShader, "scaleX_01");
    scaleXHandler_blizzard = shader_get_uniform(fogShader, "scaleX_blizzard");
    offsetXHandler_01 = shader_get_uniform(fogShader, "offsetX_01");
    offsetXHandler_02 = shader_get_uniform(fogShader, "offsetX_02");
    offsetXHandler_blizzard = shader_get_uniform(fogShader, "offsetX_blizzard");
    offsetYHandler_01 = shader_get_uniform(fogShader, "offsetY_01");
    offsetYHandler_02 = shader_get_uniform(fogShader, "offsetY_02");
    offsetYHandler_blizzard = shader_get_uniform(fogShader, "offsetY_blizzard");
    alphaHandler_01 = shader_get_uniform(fogShader, "alpha_01");
    alphaHandler_mask = shader_get_uniform(fogShader, "alpha_mask");
    alphaHandler_blizzard = shader_get_uniform(fogShader, "alpha_blizzard");
    fogSampler_01 = shader_get_sampler_index(fogShader, "fogTex_01");
    fogSampler_02 = shader_get_sampler_index(fogShader, "fogTex_02");
    fogSampler_blizzard = shader_get_sampler_index(fogShader, "fogTex_blizzard");
    fogSampler_mask = shader_get_sampler_index(fogShader, "fogTex_mask");
    fogTex_01 = sprite_get_texture(sp_Fog_01, 0);
    fogTex_02 = sprite_get_texture(sp_Fog_02, 0);
    fogTex_blizzard = sprite_get_texture(sp_Fog_blizzard, 0);
    // Starting frame of the mask; the draw event swaps it according to engeneer.
    fogTex_mask = sprite_get_texture(sp_Fog_Mask, 0);
    windMultiplier_02 = 0.25;
    // Combined with the fixed factors in the draw event, the layers drift at 1.5, 0.25 * 1.5 =
    // 0.375 and 1.5 * 4.5 = 6.75 times the common wind step.
    windMultiplier_blizzard = 1.5;
    noiseMultiplierX_01 = 0.005;
    noiseMultiplierX_02 = 0.005;
    noiseMultiplierX_blizzard = 0.005;
    noiseMultiplierY_01 = 0.25;
    noiseMultiplierY_02 = 0.25;
    noiseMultiplierY_blizzard = 0.3;
    // The three values differ so that the layers do not sway in step; each serves as both the
    // speed and the starting point of its noise.
    noiseTimeMultiplier_01 = 0.1;
    noiseTimeMultiplier_02 = 0.11;
    noiseTimeMultiplier_blizzard = 0.2;
    // Worked out once, so a later change of the instance's scale is not picked up. A scale of 8 by
    // 2 gives 4; image_yscale must not be 0.
    xScale = image_xscale / image_yscale;
}

GAME_EVENT(obj_Fog_Draw_0)
{
    // delta_time is in microseconds; a frame of 16667 becomes about 0.0167 seconds.
    double dt = Num(delta_time) * 0.000001;
    // With dt at 0 the drift, noise time and fades stand still, but the fog is still drawn.
    if (Weather(var::Pause) > 0.5) dt = 0;

    const Val zoom = ObjGet(obj_camera, var::zoom);
    // Zoom 2 fades the mask value towards 0 and zoom 1 towards 1; another zoom leaves it where it
    // is. At 60 frames a second a step is 0.025, so the change takes about 40 frames.
    if (zoom == 2) zoomAlpha = Num(zoomAlpha) - Num(zoomaAlphaChangeSpeed) * dt;
    else if (zoom == 1) zoomAlpha = Num(zoomAlpha) + Num(zoomaAlphaChangeSpeed) * dt;
    zoomAlpha = std::clamp(Num(zoomAlpha), 0.0, 1.0);

    const double w =
        Weather(var::velocityX) * dt * Weather(var::windSpeedMultiplier) * Weather(var::FogToSnowSpeedRatio);
    // The drift adds up from frame to frame and is not wrapped here; texture repeat, switched on
    // below, covers offsets beyond one texture width.
    windPosX_01 = Num(windPosX_01) - w * 1.5;
    windPosX_02 = Num(windPosX_02) - w * Num(windMultiplier_02) * 1.5;
    windPosX_blizzard = Num(windPosX_blizzard) - w * Num(windMultiplier_blizzard) * 4.5;

    localTimeX = Num(localTimeX) + dt * Weather(var::noiseX);
    localTimeY = Num(localTimeY) + dt * Weather(var::noiseY);
    for (const Layer& l : kLayers) {
        const double t = Num(l.time);
        // Replaces the old offset instead of adding to it, so the noise sways around the drift and
        // does not build up. For the first layer, a noise of 1 and a noiseX of 2 give 2 * 0.005 *
        // 0.1 = 0.001.
        l.noiseX = Noise(c, Num(localTimeX) * t + t) * Weather(var::noiseX) * Num(l.multX) * 0.1;
        l.noiseY = Noise(c, Num(localTimeY) * t + t) * Weather(var::noiseY) * Num(l.multY) * 0.1;
    }

    const double b = Weather(var::blizzard), alfa = Num(blizzardAlfa), step = Num(blizzardAlfaChangeSpeed) * dt;
    // min and max stop the fade exactly on the target: from 0.99 with a step of 0.025 towards 1 it
    // lands on 1, not 1.015.
    if (b > alfa) blizzardAlfa = std::min(alfa + step, b);
    else if (b < alfa) blizzardAlfa = std::max(alfa - step, b);

    // Comes after the updates, so drift and fades keep running even if the shader did not compile;
    // only the drawing is skipped.
    if (!shader_is_compiled(sha_Fog)) return;
    const Val engineer = ObjGet(obj_draw_powerpland, var::engeneer);
    // Frame 1 belongs to 0 and frame 0 to 1. With another value the mask chosen last stays.
    if (engineer == 0) fogTex_mask = sprite_get_texture(sp_Fog_Mask, 1);
    else if (engineer == 1) fogTex_mask = sprite_get_texture(sp_Fog_Mask, 0);
    texture_set_repeat(true);
    // Has to come before the uniforms and textures below, which apply to the shader that is set.
    shader_set(sha_Fog);
    shader_set_uniform_f(scaleXHandler_01, Num(xScale));
    shader_set_uniform_f(scaleXHandler_blizzard, Num(xScale) * 0.6);
    // Drift and noise are joined only here, which keeps the stored drift free of noise. The
    // vertical offsets consist of noise alone.
    shader_set_uniform_f(offsetXHandler_01, Num(windPosX_01) + Num(windNoisePosX_01));
    shader_set_uniform_f(offsetXHandler_02, Num(windPosX_02) + Num(windNoisePosX_02));
    shader_set_uniform_f(offsetXHandler_blizzard, Num(windPosX_blizzard) + Num(windNoisePosX_blizzard));
    shader_set_uniform_f(offsetYHandler_01, Num(windNoisePosY_01));
    shader_set_uniform_f(offsetYHandler_02, Num(windNoisePosY_02));
    shader_set_uniform_f(offsetYHandler_blizzard, Num(windNoisePosY_blizzard));
    shader_set_uniform_f(alphaHandler_01, Weather(var::FogAlpha));
    shader_set_uniform_f(alphaHandler_mask, Num(zoomAlpha));
    shader_set_uniform_f(alphaHandler_blizzard, Num(blizzardAlfa));
    texture_set_stage(fogSampler_01, fogTex_01);
    texture_set_stage(fogSampler_02, fogTex_02);
    texture_set_stage(fogSampler_blizzard, fogTex_blizzard);
    texture_set_stage(fogSampler_mask, fogTex_mask);
    // alpha_01 scales the fog's whole opacity: at 0 or below no pixel of
    // it shows, so the room is not covered for nothing.
    if (!(Weather(var::FogAlpha) <= 0)) draw_self();
    // Both settings are global to drawing, so without these two calls whatever is drawn next would
    // inherit the fog shader and the repeat.
    shader_reset();
    texture_set_repeat(false);
}
