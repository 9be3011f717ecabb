// Pointing at a member in the near view selects it: a living member opens
// its action panel above its head, a body in its last pose the dead-body
// panel; the member's name is the tooltip while it is pointed at.
#include "objects/character/Character.h"

namespace crew {

namespace {

void Open(Ctx& c, double x, double y, int panel)
{
    const Val made(c.Call(fn::instance_create, {x, y, panel}));
    c.Set(var::target, made.v);
    ObjSet(int32_t(Num(made.v)), var::host, c.B(bvar::id).v);
    c.SetG(var::ui, Val(1).v);
}

} // namespace

void Selection(Ctx& c)
{
    const double mx = G(c, var::mouseX), my = G(c, var::mouseY);
    const double self = B(c, bvar::id);
    const bool onMe = Meets(c, mx, my, self);
    if (onMe && GIs(c, var::ui, 0) && EqN(O(obj_camera, var::zoom), 2) && GIs(c, var::pauseMenu, 0)) {
        Set(c, var::mouseOver, 1);
        c.Set(var::frameHold, c.B(bvar::image_index).v);
    } else if (Is(c, var::mouseOver, 1) && !onMe && !Meets(c, mx, my, obj_parent_ui)) {
        Set(c, var::mouseOver, 0);
    }
    if (!Is(c, var::mouseOver, 1)) return;

    const double x = B(c, bvar::x), y = B(c, bvar::y), h = B(c, bvar::sprite_height);
    const double direction = B(c, bvar::direction);
    const bool free = Is(c, var::target, 0) && !Exists(c, obj_parent_ui);
    if (free && Gt(c.V(var::life), 0)) {
        if (EqN(direction, 180)) Open(c, x, y - h - 50, obj_ui_main);
        else if (EqN(direction, 0)) Open(c, x + 20, y - h - 50, obj_ui_main);
    } else if (free && GIs(c, var::pause, 0) && (Anim(c, "death_1_perm") || Anim(c, "death_2_perm"))) {
        if (Is(c, var::deathAnimation, 1) || Is(c, var::deathAnimation, 2))
            Open(c, x - (direction - 90), y - h / 1.5, obj_ui_dead);
        else
            Open(c, x, y - h - 50, obj_ui_dead);
    }
    // The member's name is the tooltip while the pointer is on the member;
    // on one of its panels the panel's own text stays (the job icons step
    // before the crew, so the name would otherwise hide theirs).
    if (!Meets(c, mx, my, obj_parent_ui)) c.SetG(var::tooltip, c.V(var::description));
}

} // namespace crew
