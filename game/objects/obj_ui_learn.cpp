// obj_ui_learn: the learn icon of a crew member's main panel. Its Create
// marks the jobs a living crew member can teach; it shows the job being
// learnt with its level, and hovering it unfolds the learn row.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;

namespace {
constexpr double c_learning = 10;
const SelfVar host{var::host}, position{var::position}, active{var::active}, description{var::description},
    work{var::work}, life{var::life};
} // namespace

GAME_EVENT(obj_ui_learn_Create_0)
{
    event_inherited();
    host = 0;
    position = 4;
    active = 0;
    image_index = 1;
    image_speed = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 5);
    RValue& learning = c.G(var::learning);
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        for (int j = 0; j < 4; ++j)
            if (ElementOf(work, Index2(j, 1)) >= 0.2 && life > 0) SetElement(learning, j, 1);
}

GAME_EVENT(obj_ui_learn_Step_2)
{
    event_inherited();
    if (panels::Pointed(c)) ObjSet(obj_ui_main, var::choice, position);
    active = HostGet(c, var::workId) == c_learning ? 1 : 0;
}

GAME_EVENT(obj_ui_learn_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_self();
    if (ObjGet(obj_ui_main, var::choice) == position) c.Script(scr::scr_draw_rectangle_overlay);
    if (active == 1) draw_sprite(spr_ui_marker, 0, px, py);
    draw_sprite(spr_ui_rollover, 0, px, py);
    if (HostGet(c, var::workId) == c_learning) {
        const int j = int(Num(HostGet(c, var::learningId)));
        const Val level = ElementOf(HostGet(c, var::work), Index2(j, 1));
        c.Script(scr::draw_progressbar, {px, py + 33, level, 1, 0.6, -0.6});
        c.Script(scr::draw_progressbar_transparent, {px, py + 33, level, 1, 0.6, -0.6});
    }
}
