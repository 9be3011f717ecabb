// obj_ui_work: the work icon of a crew member's main panel. It shows the
// crew member's job with its cycle and level bars; hovering it unfolds the
// job row.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;

namespace {
const SelfVar host{var::host}, position{var::position}, active{var::active}, description{var::description};
} // namespace

GAME_EVENT(obj_ui_work_Create_0)
{
    event_inherited();
    host = 0;
    position = 1;
    active = 0;
    image_index = 0;
    image_speed = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 2);
}

GAME_EVENT(obj_ui_work_Step_2)
{
    event_inherited();
    if (panels::Pointed(c)) ObjSet(obj_ui_main, var::choice, position);
    const Val job = Num(HostGet(c, var::workId));
    active = job < 4 ? 1 : 0;
}

GAME_EVENT(obj_ui_work_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_self();
    draw_sprite(spr_ui_rollover, 0, px, py);
    if (ObjGet(obj_ui_main, var::choice) == position) c.Script(scr::scr_draw_rectangle_overlay);
    if (active == 1) draw_sprite(spr_ui_marker, 0, px, py);
    const Val job = HostGet(c, var::workId);
    if (job < 4 && HostGet(c, var::mouseOver) == 1) {
        const int j = int(Num(job));
        const Val work = HostGet(c, var::work);
        c.Script(scr::draw_progressbar, {px, py + 33, ElementOf(work, Index2(j, 2)), 1, 0.6, -0.6});
        c.Script(scr::draw_progressbar_transparent, {px, py + 33, ElementOf(work, Index2(j, 1)), 1, 0.6, -0.6});
    }
}
