// obj_varnholt: the crew's glitch visions. One of twelve images flashes into
// the world near the camera, stutters through its frames with ghost copies
// beside it and vanishes, while a glitch sound plays. Which visions may come
// depends on the story's day; they come only zoomed in and unpaused, one at
// a time, with a cool-down of game hours between them. The choice is made
// in Draw, after the drawing, once per drawn frame.
#include <span>
#include <string>

#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;

// Where each vision stands in the room (rows 1 to 12).
constexpr double kPlaces[13][2] = {
    {0, 0},        {4300, 2315},  {9562, 2308},  {16535, 2240}, {9860, 2405},  {21900, 2230}, {9015, 2550},
    {4250, 2010},  {13100, 2510}, {17300, 2130}, {6850, 2320},  {13600, 2320}, {15200, 2050},
};

// One draw of a timeline cell: the sprite's frame, its offset and alpha.
struct Ghost {
    int frame;
    double dx, dy, alpha;
};

// The draws for k = round(frame); an empty list draws nothing. The end
// (k 79 and 80) is handled by the caller after its draw.
std::span<const Ghost> Timeline(int k)
{
    static const Ghost k1[] = {{0, 0, 0, 0.5}};
    static const Ghost k3[] = {{0, 20, -10, 0.5}, {2, 0, 0, 1}};
    static const Ghost k5[] = {{0, 0, 0, 0.2}, {1, 0, 0, 1}};
    static const Ghost k7[] = {{0, -100, 20, 0.1}, {1, 10, 0, 1}};
    static const Ghost k9[] = {{1, 0, 0, 1}, {1, -20, 0, 0.4}};
    static const Ghost k11[] = {{1, 0, 0, 1}, {1, 50, 20, 0.4}};
    static const Ghost k13[] = {{1, 0, 0, 1}};
    static const Ghost k15[] = {{0, 0, 0, 0.4}, {1, 0, 0, 1}, {2, 0, 0, 1}};
    static const Ghost k36[] = {{1, 0, 0, 1}, {1, 10, 0, 0.6}};
    static const Ghost k38[] = {{1, 10, 0, 1}};
    static const Ghost k39[] = {{1, 10, 0, 0.6}};
    static const Ghost k41[] = {{1, 0, 0, 1}, {1, -100, 0, 0.6}};
    static const Ghost k42[] = {{1, 0, 0, 0.6}};
    static const Ghost k43[] = {{0, 0, 0, 0.4}, {1, 0, 0, 1}};
    static const Ghost k73[] = {{0, 0, 0, 0.4}, {2, 0, 0, 1}};
    static const Ghost k75[] = {{0, -200, 0, 0.4}, {2, 10, 0, 1}};
    static const Ghost k77[] = {{0, -150, 0, 0.4}, {2, 0, 0, 1}};
    static const Ghost k79[] = {{2, 40, 0, 1}};
    switch (k) {
    case 1: case 2: return k1;
    case 3: case 4: return k3;
    case 5: case 6: return k5;
    case 7: case 8: return k7;
    case 9: case 10: return k9;
    case 11: case 12: return k11;
    case 13: case 14: case 37: case 40: return k13;
    case 15: case 16: return k15;
    case 36: return k36;
    case 38: return k38;
    case 39: return k39;
    case 41: return k41;
    case 42: return k42;
    case 43: return k43;
    case 73: case 74: return k73;
    case 75: case 76: return k75;
    case 77: case 78: return k77;
    case 79: case 80: return k79;
    default: return {};
    }
}

Val Cell(Ctx& c, int row, int column)
{
    return ElementOf(c.V(var::varnoltEffect), Index2(row, column));
}

void DrawRunning(Ctx& c)
{
    c.Set(var::frame, Val(V(c, var::frame) + 0.4).v);
    const int n = int(V(c, var::active));
    const Val sprite(c.Call(fn::asset_get_index, {"spr_varnholt_" + std::to_string(n)}));
    const int k = int(Num(Val(c.Call(fn::round, {Val(c.V(var::frame))})).v));
    const double x = Num(Cell(c, n, 1).v), y = Num(Cell(c, n, 2).v);
    for (const Ghost& g : Timeline(k))
        c.Call(fn::draw_sprite_ext, {sprite, g.frame, x + g.dx, y + g.dy, 1, 1, 0, c_white, g.alpha});
    if (k == 79 || k == 80) {
        c.Set(var::frame, Val(0).v);
        c.Set(var::active, Val(0).v);
        c.Set(var::search, Val(0).v);
    }
}

// Row i may come: by the story's day once the cool-down is spent, or at any
// time once the end module runs in its last state after day 25.
bool Eligible(Ctx& c, int i)
{
    const Val day(c.G(var::dayCounter));
    const bool cooled = Le(c.V(var::glitchCooldown), 0);
    const bool byDay = (i >= 7 && i <= 9 && Ge(day.v, 7) && Le(day.v, 16)) ||
                       (i >= 1 && i <= 5 && Ge(day.v, 14)) ||
                       ((i == 6 || (i >= 10 && i <= 12)) && Ge(day.v, 20) && Le(day.v, 25));
    const bool ending = True(c.Call(fn::instance_exists, {obj_module_end})) &&
                        Eq(ObjGet(obj_module_end, var::on).v, 3) && Gt(day.v, 25);
    return (cooled && byDay) || ending;
}

void Select(Ctx& c)
{
    const bool zoomed = Eq(ObjGet(obj_camera, var::zoom).v, 2);
    if (!(zoomed && Eq(c.V(var::active), 0) && Eq(c.G(var::pause), 0))) return;
    const double cameraX = Num(ObjGetB(obj_camera, bvar::x).v);
    for (c.Set(var::i, Val(1).v); Le(c.V(var::i), 12); c.Set(var::i, Val(V(c, var::i) + 1).v)) {
        const int i = int(V(c, var::i));
        if (Eligible(c, i)) c.Set(var::search, Val(1).v);
        const Val x = Cell(c, i, 1);
        if (Lt(x.v, cameraX + 700) && Gt(x.v, cameraX - 700) && Eq(c.V(var::search), 1)) {
            c.Set(var::active, Val(i).v);
            c.Set(var::frame, Val(0).v);
            const Val sound(c.Call(fn::choose, {snd_glitch_story_1, snd_glitch_story_2, snd_glitch_story_3}));
            c.Call(fn::audio_play_sound, {sound, 0, false});
            c.Set(var::glitchCooldown, Val(Le(c.G(var::dayCounter), 25) ? 5 : 1).v);
            return;
        }
        c.Set(var::search, Val(0).v);
    }
}

} // namespace

GAME_EVENT(obj_varnholt_Create_0)
{
    Val table;
    for (int row = 0; row <= 12; ++row) {
        SetElement(table.v, Index2(row, 0), Val(0).v);
        SetElement(table.v, Index2(row, 1), Val(kPlaces[row][0]).v);
        SetElement(table.v, Index2(row, 2), Val(kPlaces[row][1]).v);
        SetElement(table.v, Index2(row, 3), Val(0).v);
    }
    c.Set(var::varnoltEffect, table.v);
    c.Set(var::active, Val(0).v);
    c.Set(var::frame, Val(0).v);
    c.Set(var::search, Val(0).v);
    c.Set(var::glitchCooldown, Val(4).v);
}

GAME_EVENT(obj_varnholt_Draw_0)
{
    const double stationY = Num(ObjGetB(obj_weatherstation, bvar::y).v);
    SetElement(c.V(var::varnoltEffect), Index2(3, 2), Val(stationY - 403).v);
    if (!Eq(c.V(var::active), 0)) DrawRunning(c);
    Select(c);
    if (Eq(c.G(var::timeChange), 1)) c.Set(var::glitchCooldown, Val(V(c, var::glitchCooldown) - 1).v);
}
