// obj_cheatcode: a button combination on pad 0 moves the game forward, once
// to stage 1 and a second time to stage 2, and lifts the pause a little
// later. Hold the left shoulder; with it held, press D-pad left and X
// together; let those go and, within about a second, press D-pad right and B
// together.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int gp_face2 = 32770, gp_face3 = 32771, gp_shoulderl = 32773, gp_padl = 32783, gp_padr = 32784;
constexpr int kHold = gp_shoulderl;
constexpr int kFirstPair[2] = {gp_padl, gp_face3};
constexpr int kSecondPair[2] = {gp_padr, gp_face2};

bool Held(Ctx& c, int button) { return True(c.Call(fn::gamepad_button_check, {0, button})); }
struct Stage {
    double spawn, monolith, day, weather, story;
};

// What both stages write, stage by stage.
void MoveForward(Ctx& c, const Stage& s)
{
    c.Call(fn::audio_play_sound, {snd_debug, 0, false});
    ObjSet(obj_character_generator, var::spawnCharacter, Val(s.spawn).v);
    ObjSet(obj_background, var::monolithLevel, Val(s.monolith).v);
    c.SetG(var::dayCounter, Val(s.day).v);
    ObjSet(obj_game_control, var::weather, Val(s.weather).v);
    ObjSet(obj_story, var::storyIndex, Val(s.story).v);
    for (int k = 1; k <= 8; ++k) ObjSet(obj_story, var::characterList, Val(s.story).v, k);
}

// Dead members too: the stage does not look at life.
void RestoreCrew(Ctx& c)
{
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        SetV(c, var::life, 0.5);
        SetV(c, var::hunger, 1);
        SetV(c, var::temp, 1);
        SetV(c, var::varnholt, 0);
    }
}

} // namespace

GAME_EVENT(obj_cheatcode_Create_0)
{
    for (int slot : {var::cheat, var::cheatCount1, var::cheatCount2, var::cheatCount3, var::cheatRelease})
        SetV(c, slot, 0);
}

GAME_EVENT(obj_cheatcode_Step_0)
{
    if (!Eq(c.V(var::cheat), 3)) {
        SetV(c, var::cheatCount1, Held(c, kHold) ? 1 : 0);
        const bool first = Held(c, kFirstPair[0]) && Held(c, kFirstPair[1]);
        if (first && Eq(c.V(var::cheatCount1), 1)) SetV(c, var::cheatCount2, 1);
        if (Gt(c.V(var::cheatCount2), 0)) SetV(c, var::cheatCount2, V(c, var::cheatCount2) - 0.015);
        const bool second = Held(c, kSecondPair[0]) && Held(c, kSecondPair[1]);
        const bool firstUp = !Held(c, kFirstPair[0]) && !Held(c, kFirstPair[1]);
        if (second && Eq(c.V(var::cheatCount1), 1) && Gt(c.V(var::cheatCount2), 0) && firstUp)
            SetV(c, var::cheatCount3, 1);

        if (Eq(c.V(var::cheat), 0) && Eq(c.V(var::cheatCount1), 1) && Eq(c.V(var::cheatCount3), 1)) {
            SetV(c, var::cheat, 1);
            MoveForward(c, {1, 2, 11, 2, 6});
            RestoreCrew(c);
            SetV(c, var::cheatCount1, 0);
            SetV(c, var::cheatCount2, 0);
            SetV(c, var::cheatCount3, 0);
            SetV(c, var::cheatRelease, 2);
        }
        if (Eq(c.V(var::cheat), 1) && Eq(c.V(var::cheatCount1), 1) && Eq(c.V(var::cheatCount3), 1)) {
            SetV(c, var::cheat, 2);
            MoveForward(c, {2, 3, 19, 3, 11});
            ObjSet(obj_module_end, var::on, Val(3).v);
            RestoreCrew(c);
            SetV(c, var::cheatRelease, 2);
            SetV(c, var::cheat, 3);
        }
    }
    if (Gt(c.V(var::cheatRelease), 0)) SetV(c, var::cheatRelease, V(c, var::cheatRelease) - 0.02);
    if (Eq(c.V(var::cheatRelease), 1)) {
        c.SetG(var::pause, Val(0).v);
        ObjSet(obj_control_panel, var::rewind, Val(0).v);
        ObjSet(obj_control_panel, var::pause, Val(0).v);
        ObjSet(obj_game_control, var::secondsRatio, Val(0.01 * Num(c.G(var::deltaTime))).v);
    }
}
