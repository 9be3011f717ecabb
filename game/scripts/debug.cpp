// The debug scripts: a two-dimensional array drawn as a grid of text, and a
// value written to the debug output.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

GAME_SCRIPT(array_draw_debug)
{
    const Val array = ARG(0);
    const Val left = ARG(1), top = ARG(2), w = ARG(3), h = ARG(4);
    draw_set_colour(16777215);
    // Both bounds are read again before every pass.
    for (int i = 0; Val(i) < Num(array_height_2d(array)); ++i)
        for (int j = 0; Val(j) < Num(array_length_2d(array, i)); ++j)
            draw_text(left + w * j, top + h * i, string(ElementOf(array, Index2(i, j))));
    draw_set_colour(0);
}

GAME_SCRIPT(trace) { show_debug_message(string(ARG(0))); }
