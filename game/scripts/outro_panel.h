// What the outro's panels share: each fades in while the director's box
// shows its number, and an animated one stops on its last frame.
#pragma once
#include "kit/Kit.h"

namespace outro {

using namespace kit;

inline void PanelCreate(Ctx& c, int boxId)
{
    c.Set(var::boxId, Val(boxId).v);
    c.SetB(bvar::image_alpha, Val(0).v);
    c.SetB(bvar::image_speed, Val(0).v);
}

// While the director's box is this panel's and it is not yet opaque.
inline void FadeIn(Ctx& c, double step)
{
    const Val box = ObjGet(obj_cutscenes, var::box);
    if (IsNumber(box.v) && Same(c.V(var::boxId), box.v) && Lt(c.B(bvar::image_alpha).v, 1))
        c.SetB(bvar::image_alpha, Add(c.B(bvar::image_alpha).v, Val(step).v).v);
}

inline void HoldLastFrame(Ctx& c)
{
    if (Gt(c.B(bvar::image_index).v, Num(c.B(bvar::image_number).v) - 1)) c.SetB(bvar::image_speed, Val(0).v);
}

} // namespace outro
