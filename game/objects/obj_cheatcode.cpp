// obj_cheatcode: a button combination on pad 0 moves the game forward, once
// to stage 1 and a second time to stage 2, and lifts the pause a little
// later. Hold the left shoulder; with it held, press D-pad left and X
// together; let those go and, within about a second, press D-pad right and B
// together.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int gp_face2 = 32770, gp_face3 = 32771, gp_shoulderl = 32773, gp_padl = 32783, gp_padr = 32784;
constexpr int kHold = gp_shoulderl;
constexpr int kFirstPair[2] = {gp_padl, gp_face3};
constexpr int kSecondPair[2] = {gp_padr, gp_face2};

const SelfVar cheat{var::cheat}, cheatCount1{var::cheatCount1}, cheatCount2{var::cheatCount2},
    cheatCount3{var::cheatCount3}, cheatRelease{var::cheatRelease}, life{var::life}, hunger{var::hunger},
    temp{var::temp};
const GlobalVar dayCounter{var::dayCounter}, deltaTime{var::deltaTime};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

bool Held(int button) { return bool(gamepad_button_check(0, button)); }
struct Stage {
    double spawn, monolith, day, weather, story;
};

// What both stages write, stage by stage.
void MoveForward(const Stage& s)
{
    audio_play_sound(snd_debug, 0, false);
    ObjSet(obj_character_generator, var::spawnCharacter, s.spawn);
    ObjSet(obj_background, var::monolithLevel, s.monolith);
    dayCounter = s.day;
    ObjSet(obj_game_control, var::weather, s.weather);
    ObjSet(obj_story, var::storyIndex, s.story);
    for (int k = 1; k <= 8; ++k) ObjSet(obj_story, var::characterList, s.story, k);
}

// Dead members too: the stage does not look at life.
void RestoreCrew(Ctx& c)
{
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        life = 0.5;
        hunger = 1;
        temp = 1;
        self::varnholt = 0;
    }
}

} // namespace

GAME_EVENT(obj_cheatcode_Create_0)
{
    cheat = 0;
    cheatCount1 = 0;
    cheatCount2 = 0;
    cheatCount3 = 0;
    cheatRelease = 0;
}

GAME_EVENT(obj_cheatcode_Step_0)
{
    if (!(cheat == 3)) {
        cheatCount1 = Held(kHold) ? 1 : 0;
        const bool first = Held(kFirstPair[0]) && Held(kFirstPair[1]);
        if (first && cheatCount1 == 1) cheatCount2 = 1;
        if (cheatCount2 > 0) cheatCount2 = Num(cheatCount2) - 0.015;
        const bool second = Held(kSecondPair[0]) && Held(kSecondPair[1]);
        const bool firstUp = !Held(kFirstPair[0]) && !Held(kFirstPair[1]);
        if (second && cheatCount1 == 1 && cheatCount2 > 0 && firstUp) cheatCount3 = 1;

        if (cheat == 0 && cheatCount1 == 1 && cheatCount3 == 1) {
            cheat = 1;
            MoveForward({1, 2, 11, 2, 6});
            RestoreCrew(c);
            cheatCount1 = 0;
            cheatCount2 = 0;
            cheatCount3 = 0;
            cheatRelease = 2;
        }
        if (cheat == 1 && cheatCount1 == 1 && cheatCount3 == 1) {
            cheat = 2;
            MoveForward({2, 3, 19, 3, 11});
            ObjSet(obj_module_end, var::on, 3);
            RestoreCrew(c);
            cheatRelease = 2;
            cheat = 3;
        }
    }
    if (cheatRelease > 0) cheatRelease = Num(cheatRelease) - 0.02;
    if (cheatRelease == 1) {
        global::pause = 0;
        ObjSet(obj_control_panel, var::rewind, 0);
        ObjSet(obj_control_panel, var::pause, 0);
        ObjSet(obj_game_control, var::secondsRatio, 0.01 * Num(deltaTime));
    }
}
