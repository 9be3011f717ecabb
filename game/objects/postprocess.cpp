// postprocess: presents the game room's application surface itself, through
// the FXAA shader while the camera is zoomed out; obj_shader only sets the
// draw colour.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(postprocess_Create_0)
{
    c.Call(fn::application_surface_draw_enable, {false});
    c.Call(fn::application_surface_enable, {true});
    c.Set(var::fxaa_on, Val(1).v);
    c.Set(var::fxaa_strength, Val(6).v);
}

GAME_EVENT(postprocess_Destroy_0) { c.Call(fn::application_surface_draw_enable, {true}); }

GAME_EVENT(postprocess_Draw_64)
{
    c.Set(var::fxaa_on, Val(Eq(ObjGet(obj_camera, var::zoom).v, 2) ? 0 : 1).v);
}

GAME_EVENT(postprocess_Draw_77)
{
    // Without the shader the surface is still presented, unfiltered: with
    // automatic presentation off, nothing else would show the room.
    const bool filter = True(c.Call(fn::shader_is_compiled, {sha_fxaa})) && True(c.V(var::fxaa_on));
    c.Call(fn::draw_enable_alphablend, {false});
    const Val p(c.Call(fn::application_get_position));
    const Val ww(c.Call(fn::window_get_width));
    const Val wh(c.Call(fn::window_get_height));
    const Val w(c.Call(fn::min, {ww, Mul(wh.v, Val(1.77777777777778).v)}));
    const Val h = Mul(w.v, Val(0.5625).v);
    const Val surface = c.B(bvar::application_surface);
    if (filter) {
        c.Call(fn::shader_set, {sha_fxaa});
        const Val t(c.Call(fn::surface_get_texture, {surface}));
        const Val tw(c.Call(fn::texture_get_texel_width, {t}));
        const Val th(c.Call(fn::texture_get_texel_height, {t}));
        const Val texel(c.Call(fn::shader_get_uniform, {sha_fxaa, "u_texel"}));
        c.Call(fn::shader_set_uniform_f, {texel, tw, th});
        const Val strength(c.Call(fn::shader_get_uniform, {sha_fxaa, "u_strength"}));
        c.Call(fn::shader_set_uniform_f, {strength, Val(c.V(var::fxaa_strength))});
    }
    c.Call(fn::draw_surface_stretched, {surface, ElementOf(p.v, 0), ElementOf(p.v, 1), w, h});
    c.Call(fn::draw_enable_alphablend, {true});
    if (filter) c.Call(fn::shader_reset);
}

GAME_EVENT(postprocess_Step_0) {}
GAME_EVENT(postprocess_KeyPress_32) {}
GAME_EVENT(postprocess_KeyPress_37) {}
GAME_EVENT(postprocess_KeyPress_39) {}

GAME_EVENT(obj_shader_Create_0) { c.Call(fn::draw_set_colour, {0xFFFFFF}); }
GAME_EVENT(obj_shader_Step_0) {}
GAME_EVENT(obj_shader_Draw_64) {}
