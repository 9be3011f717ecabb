// The display mode and size of the 16:9 picture, and leaving the game.
#include <algorithm>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const GlobalVar fullscreen{var::fullscreen}, dll_res_change{var::dll_res_change};
struct global {
    static constexpr GlobalVar offsetX{var::offsetX}, offsetY{var::offsetY};
};

// A row of the window size table, [row, column].
Val WindowSize(Ctx& c, const Val& row, int column)
{
    // Column 0 holds the width and column 1 the height.
    return ElementOf(c.G(var::window), Index2(int32_t(Num(row)), column));
}

} // namespace

GAME_SCRIPT(set_resolution)
{
    const Val width = ARG(0), height = ARG(1), full = ARG(2);
    if (full) {
        window_set_fullscreen(true);
        surface_resize(application_surface, width, height);
        // The picture is fitted to the display's full width first: 1920 × 1200 gives a height of
        // 1080 and bars of 60 above and below.
        const double h = Num(display_get_width()) * 0.5625;
        double barY = (Num(display_get_height()) - h) / 2;
        double barX = 0;
        // A negative bar means the display is wider than 16:9, so the picture is fitted to its
        // height instead. For 2560 × 1080 the first height is 1440 and barY -180; barY becomes 0,
        // w 1920 and barX 320.
        if (barY < 0) {
            barY = std::max(barY, 0.0);
            const double w = Num(display_get_height()) * 16 / 9;
            barX = (Num(display_get_width()) - w) / 2;
        }
        global::offsetY = barY;
        global::offsetX = barX;
    } else {
        window_set_fullscreen(false);
        window_set_size(width, height);
        surface_resize(application_surface, width, height);
        // A window has no bars, so offsets left from full screen must be cleared.
        global::offsetY = 0;
        global::offsetX = 0;
    }
    fullscreen = full;
}

GAME_SCRIPT(get_resolution_width)
{
    const Val w = WindowSize(c, ARG(0), 0);
    Return(result, w);
}

GAME_SCRIPT(get_resolution_height)
{
    const Val h = WindowSize(c, ARG(0), 1);
    Return(result, h);
}

GAME_SCRIPT(close_game)
{
    external_free(dll_res_change);
    game_end();
}
