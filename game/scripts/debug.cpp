// The debug scripts: a two-dimensional array drawn as a grid of text, and a
// value written to the debug output.
#include "kit/Kit.h"

using namespace kit;

GAME_SCRIPT(array_draw_debug)
{
    const Val array = ARG(0);
    const Val x = ARG(1), y = ARG(2), w = ARG(3), h = ARG(4);
    c.Call(fn::draw_set_colour, {16777215});
    // Both bounds are read again before every pass.
    for (int i = 0; Lt(Val(i).v, Num(c.Call(fn::array_height_2d, {array}))); ++i)
        for (int j = 0; Lt(Val(j).v, Num(c.Call(fn::array_length_2d, {array, i}))); ++j) {
            const Val text(c.Call(fn::string, {ElementOf(array.v, Index2(i, j))}));
            c.Call(fn::draw_text, {Add(x.v, Mul(w.v, Val(j).v).v), Add(y.v, Mul(h.v, Val(i).v).v), text});
        }
    c.Call(fn::draw_set_colour, {0});
}

GAME_SCRIPT(trace)
{
    const Val text(c.Call(fn::string, {ARG(0)}));
    c.Call(fn::show_debug_message, {text});
}
