// The display mode and size of the 16:9 picture, and leaving the game.
#include <algorithm>

#include "kit/Kit.h"

using namespace kit;

GAME_SCRIPT(set_resolution)
{
    const Val width = ARG(0), height = ARG(1), full = ARG(2);
    if (True(full.v)) {
        c.Call(fn::window_set_fullscreen, {true});
        c.Call(fn::surface_resize, {c.B(bvar::application_surface), width, height});
        const double h = Num(c.Call(fn::display_get_width)) * 0.5625;
        double barY = (Num(c.Call(fn::display_get_height)) - h) / 2;
        double barX = 0;
        if (barY < 0) {
            barY = std::max(barY, 0.0);
            const double w = Num(c.Call(fn::display_get_height)) * 16 / 9;
            barX = (Num(c.Call(fn::display_get_width)) - w) / 2;
        }
        c.SetG(var::offsetY, Val(barY).v);
        c.SetG(var::offsetX, Val(barX).v);
    } else {
        c.Call(fn::window_set_fullscreen, {false});
        c.Call(fn::window_set_size, {width, height});
        c.Call(fn::surface_resize, {c.B(bvar::application_surface), width, height});
        c.SetG(var::offsetY, Val(0).v);
        c.SetG(var::offsetX, Val(0).v);
    }
    c.SetG(var::fullscreen, full.v);
}

GAME_SCRIPT(get_resolution_width)
{
    const Val row = ARG(0);
    const Val w = ElementOf(c.G(var::window), Index2(int32_t(Num(row.v)), 0));
    RValue_Copy(result, &w.v);
}

GAME_SCRIPT(get_resolution_height)
{
    const Val row = ARG(0);
    const Val h = ElementOf(c.G(var::window), Index2(int32_t(Num(row.v)), 1));
    RValue_Copy(result, &h.v);
}

GAME_SCRIPT(close_game)
{
    c.Call(fn::external_free, {Val(c.G(var::dll_res_change))});
    c.Call(fn::game_end);
}
