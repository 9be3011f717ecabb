// obj_varnholt: the crew's glitch visions. One of twelve images flashes into
// the world near the camera, stutters through its frames with ghost copies
// beside it and vanishes, while a glitch sound plays. Which visions may come
// depends on the story's day; they come only zoomed in and unpaused, one at
// a time, with a cool-down of game hours between them. The choice is made
// in Draw, after the drawing, once per drawn frame.
#include <span>
#include <string>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;

const SelfVar frame{var::frame}, active{var::active}, search{var::search}, glitchCooldown{var::glitchCooldown},
    varnoltEffect{var::varnoltEffect}, i{var::i};
const GlobalVar dayCounter{var::dayCounter}, timeChange{var::timeChange};

// global.<name>
struct global {
    static constexpr GlobalVar pause{var::pause};
};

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

Val Cell(int row, int column) { return ElementOf(varnoltEffect, Index2(row, column)); }

void DrawRunning(Ctx& c)
{
    frame = Num(frame) + 0.4;
    const int n = int(Num(active));
    const Val sprite = asset_get_index("spr_varnholt_" + std::to_string(n));
    const int k = int(Num(c.Call(fn::round, {frame})));
    const double px = Num(Cell(n, 1)), py = Num(Cell(n, 2));
    for (const Ghost& g : Timeline(k)) draw_sprite_ext(sprite, g.frame, px + g.dx, py + g.dy, 1, 1, 0, c_white, g.alpha);
    if (k == 79 || k == 80) {
        frame = 0;
        active = 0;
        search = 0;
    }
}

// Row i may come: by the story's day once the cool-down is spent, or at any
// time once the end module runs in its last state after day 25.
bool Eligible(int row)
{
    const Val day = dayCounter;
    const bool cooled = glitchCooldown <= 0;
    const bool byDay = (row >= 7 && row <= 9 && day >= 7 && day <= 16) || (row >= 1 && row <= 5 && day >= 14) ||
                       ((row == 6 || (row >= 10 && row <= 12)) && day >= 20 && day <= 25);
    const bool ending = instance_exists(obj_module_end) && ObjGet(obj_module_end, var::on) == 3 && day > 25;
    return (cooled && byDay) || ending;
}

void Select()
{
    const bool zoomed = ObjGet(obj_camera, var::zoom) == 2;
    if (!(zoomed && active == 0 && global::pause == 0)) return;
    const double cameraX = Num(ObjGetB(obj_camera, bvar::x));
    for (i = 1; i <= 12; i = Num(i) + 1) {
        const int row = int(Num(i));
        if (Eligible(row)) search = 1;
        const Val left = Cell(row, 1);
        if (left < cameraX + 700 && left > cameraX - 700 && search == 1) {
            active = row;
            frame = 0;
            const Val sound = choose(snd_glitch_story_1, snd_glitch_story_2, snd_glitch_story_3);
            audio_play_sound(sound, 0, false);
            glitchCooldown = dayCounter <= 25 ? 5 : 1;
            return;
        }
        search = 0;
    }
}

} // namespace

GAME_EVENT(obj_varnholt_Create_0)
{
    Val table;
    for (int row = 0; row <= 12; ++row) {
        SetElement(table, Index2(row, 0), 0);
        SetElement(table, Index2(row, 1), kPlaces[row][0]);
        SetElement(table, Index2(row, 2), kPlaces[row][1]);
        SetElement(table, Index2(row, 3), 0);
    }
    varnoltEffect = table;
    active = 0;
    frame = 0;
    search = 0;
    glitchCooldown = 4;
}

GAME_EVENT(obj_varnholt_Draw_0)
{
    const double stationY = Num(ObjGetB(obj_weatherstation, bvar::y));
    SetElement(c.V(var::varnoltEffect), Index2(3, 2), stationY - 403);
    if (!(active == 0)) DrawRunning(c);
    Select();
    if (timeChange == 1) glitchCooldown = Num(glitchCooldown) - 1;
}
