// Pointing at a member in the near view selects it: a living member opens
// its action panel above its head, a body in its last pose the dead-body
// panel; the member's name is the tooltip while it is pointed at.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

const SelfVar target{var::target}, mouseOver{var::mouseOver}, frameHold{var::frameHold}, life{var::life},
    deathAnimation{var::deathAnimation}, description{var::description};
const GlobalVar mouseX{var::mouseX}, mouseY{var::mouseY}, ui{var::ui}, pauseMenu{var::pauseMenu},
    tooltip{var::tooltip};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

void Open(double px, double py, int panel)
{
    const Val made = instance_create(px, py, panel);
    target = made;
    ObjSet(int32_t(Num(made)), var::host, id);
    ui = 1;
}

} // namespace

void Selection(Ctx& c)
{
    const double mx = Num(mouseX), my = Num(mouseY);
    const bool onMe = Meets(c, mx, my, Num(id));
    if (onMe && ui == 0 && Val(Num(ObjGet(obj_camera, var::zoom))) == 2 && pauseMenu == 0) {
        mouseOver = 1;
        frameHold = image_index;
    } else if (mouseOver == 1 && !onMe && !Meets(c, mx, my, obj_parent_ui)) {
        mouseOver = 0;
    }
    if (!(mouseOver == 1)) return;

    const double px = Num(x), py = Num(y), h = Num(sprite_height);
    const double facing = Num(direction);
    const bool free = target == 0 && !instance_exists(obj_parent_ui);
    if (free && life > 0) {
        if (Val(facing) == 180) Open(px, py - h - 50, obj_ui_main);
        else if (Val(facing) == 0) Open(px + 20, py - h - 50, obj_ui_main);
    } else if (free && global::pause == 0 && (Anim(c, "death_1_perm") || Anim(c, "death_2_perm"))) {
        if (deathAnimation == 1 || deathAnimation == 2) Open(px - (facing - 90), py - h / 1.5, obj_ui_dead);
        else Open(px, py - h - 50, obj_ui_dead);
    }
    // The member's name is the tooltip while the pointer is on the member;
    // on one of its panels the panel's own text stays (the job icons step
    // before the crew, so the name would otherwise hide theirs).
    if (!Meets(c, mx, my, obj_parent_ui)) tooltip = description;
}

} // namespace crew
