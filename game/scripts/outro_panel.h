// What the outro's panels share: each fades in while the director's box
// shows its number, and an animated one stops on its last frame.
#pragma once
#include "kit/Script.h"

namespace outro {

using namespace kit;
using namespace kit::script;

inline const SelfVar boxId{var::boxId};

inline void PanelCreate([[maybe_unused]] Ctx& c, int id)
{
    boxId = id;
    image_alpha = 0;
    image_speed = 0;
}

// While the director's box is this panel's and it is not yet opaque.
inline void FadeIn([[maybe_unused]] Ctx& c, double step)
{
    const Val box = ObjGet(obj_cutscenes, var::box);
    if (IsNumber(box) && Val(boxId) == box && image_alpha < 1) image_alpha += step;
}

inline void HoldLastFrame([[maybe_unused]] Ctx& c)
{
    if (image_index > Num(image_number) - 1) image_speed = 0;
}

} // namespace outro
