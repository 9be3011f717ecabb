// obj_fader: a black curtain that lifts in the first 50 frames of a room.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar fader{var::fader};
const GlobalVar loadGame{var::loadGame};
} // namespace

GAME_EVENT(obj_fader_Create_0)
{
    fader = 0;
    image_alpha = 1;
    if (loadGame == 1) image_alpha = 2;
}

GAME_EVENT(obj_fader_Draw_75)
{
    draw_set_colour(0);
    if (fader == 0 && image_alpha > 0) image_alpha = image_alpha - 0.02;
    if (fader == 1 && image_alpha < 1) image_alpha = image_alpha + 0.01;
    draw_set_alpha(image_alpha);
    draw_rectangle(0, 0, 1920, 1200, false);
    draw_set_alpha(1);
    if (image_alpha < 0 || image_alpha > 1) instance_destroy(id, false);
}
