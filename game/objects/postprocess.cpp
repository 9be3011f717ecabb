// postprocess: presents the game room's application surface itself, through
// the FXAA shader while the camera is zoomed out; obj_shader only sets the
// draw colour.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar fxaa_on{var::fxaa_on}, fxaa_strength{var::fxaa_strength};
} // namespace

GAME_EVENT(postprocess_Create_0)
{
    application_surface_draw_enable(false);
    application_surface_enable(true);
    fxaa_on = 1;
    fxaa_strength = 6;
}

GAME_EVENT(postprocess_Destroy_0) { application_surface_draw_enable(true); }

GAME_EVENT(postprocess_Draw_64) { fxaa_on = ObjGet(obj_camera, var::zoom) == 2 ? 0 : 1; }

GAME_EVENT(postprocess_Draw_77)
{
    // Without the shader the surface is still presented, unfiltered: with
    // automatic presentation off, nothing else would show the room.
    const bool filter = shader_is_compiled(sha_fxaa) && fxaa_on;
    draw_enable_alphablend(false);
    const Val p = application_get_position();
    const Val ww = window_get_width();
    const Val wh = window_get_height();
    const Val w = c.Call(fn::min, {ww, wh * 1.77777777777778});
    const Val h = w * 0.5625;
    const Val surface = application_surface;
    if (filter) {
        shader_set(sha_fxaa);
        const Val t = surface_get_texture(surface);
        const Val tw = texture_get_texel_width(t);
        const Val th = texture_get_texel_height(t);
        const Val texel = shader_get_uniform(sha_fxaa, "u_texel");
        shader_set_uniform_f(texel, tw, th);
        const Val strength = shader_get_uniform(sha_fxaa, "u_strength");
        shader_set_uniform_f(strength, fxaa_strength);
    }
    draw_surface_stretched(surface, ElementOf(p, 0), ElementOf(p, 1), w, h);
    draw_enable_alphablend(true);
    if (filter) shader_reset();
}

GAME_EVENT(postprocess_Step_0) {}
GAME_EVENT(postprocess_KeyPress_32) {}
GAME_EVENT(postprocess_KeyPress_37) {}
GAME_EVENT(postprocess_KeyPress_39) {}

GAME_EVENT(obj_shader_Create_0) { draw_set_colour(0xFFFFFF); }
GAME_EVENT(obj_shader_Step_0) {}
GAME_EVENT(obj_shader_Draw_64) {}
