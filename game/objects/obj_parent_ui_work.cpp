// obj_parent_ui_work: the job icons of the work row. A release over one
// gives the crew member that job; the icons ride above the action strip.
#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;
using panels::HostSet;

namespace {
const SelfVar workId{var::workId};
const GlobalVar enterReleased{var::enterReleased};
} // namespace

GAME_EVENT(obj_parent_ui_work_Create_0) { event_inherited(); }

GAME_EVENT(obj_parent_ui_work_Step_0)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    if (enterReleased > 0.5 && panels::Pointed(c)) {
        if (HostGet(c, var::workId) == 4 && HostGet(c, var::state) == 12) HostSet(c, var::restProgress, 3);
        HostSet(c, var::workId, workId);
        HostSet(c, var::mouseOver, 0);
        HostSet(c, var::idle, 0);
        HostSet(c, var::state, 1);
    }
    y = ObjGetB(obj_ui_work, bvar::y) - sprite_height;
}

GAME_EVENT(obj_parent_ui_work_Draw_0)
{
    draw_self();
    event_inherited();
    const Val level = ElementOf(HostGet(c, var::work), Index2(int(Num(workId)), 1));
    c.Script(scr::draw_progressbar, {x, Num(y) - 33, level, 1, 0.6, 0.6});
}
