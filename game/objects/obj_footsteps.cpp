// obj_footsteps: the game-over trail. In a story game the prints appear
// frame by frame while the steps sound fainter and fainter; in a survival
// game the trail stays on its first frame, silent.
#include "objects/character/Character.h"

GAME_EVENT(obj_footsteps_Create_0)
{
    using namespace crew;
    SetB(c, bvar::image_speed, 0);
    Set(c, var::frame, 0);
    SetB(c, bvar::image_alpha, 1);
}

GAME_EVENT(obj_footsteps_Step_0)
{
    using namespace crew;
    const bool story = GIs(c, var::survival, 0);
    if (Lt(c.V(var::frame), 13.1) && story) Inc(c, var::frame, 0.02);
    auto at = [&](std::initializer_list<double> frames) {
        for (double f : frames)
            if (Is(c, var::frame, f)) return true;
        return false;
    };
    double sound = -1;
    if (at({1, 7, 12}) && story) sound = snd_snowstep1;
    else if (at({3, 9})) sound = snd_snowstep2;
    else if (at({4, 10, 13})) sound = snd_snowstep3;
    else if (at({5, 11})) sound = snd_snowstep4;
    if (sound >= 0) {
        c.Call(fn::audio_sound_gain, {sound, 1.2 - V(c, var::frame) / 10, 1});
        c.Call(fn::audio_play_sound, {sound, 0, false});
    }
    c.SetB(bvar::image_index, c.V(var::frame));
}
