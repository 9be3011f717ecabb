// obj_footsteps: the game-over trail. In a story game the prints appear
// frame by frame while the steps sound fainter and fainter; in a survival
// game the trail stays on its first frame, silent.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar frame{var::frame};
const GlobalVar survival{var::survival};
} // namespace

GAME_EVENT(obj_footsteps_Create_0)
{
    image_speed = 0;
    frame = 0;
    image_alpha = 1;
}

GAME_EVENT(obj_footsteps_Step_0)
{
    const bool story = survival == 0;
    if (frame < 13.1 && story) frame += 0.02;
    auto at = [](std::initializer_list<double> frames) {
        for (double f : frames)
            if (frame == f) return true;
        return false;
    };
    double sound = -1;
    if (at({1, 7, 12}) && story) sound = snd_snowstep1;
    else if (at({3, 9})) sound = snd_snowstep2;
    else if (at({4, 10, 13})) sound = snd_snowstep3;
    else if (at({5, 11})) sound = snd_snowstep4;
    if (sound >= 0) {
        audio_sound_gain(sound, 1.2 - Num(frame) / 10, 1);
        audio_play_sound(sound, 0, false);
    }
    image_index = frame;
}
