// obj_parent_ui_learn: the job icons of the learn row. A release over one
// sends the crew member to learn that job.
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

GAME_EVENT(obj_parent_ui_learn_Create_0) { event_inherited(); }

GAME_EVENT(obj_parent_ui_learn_Step_0)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    if (enterReleased > 0.5 && panels::Pointed(c)) {
        // Must come before workId is overwritten, since it asks whether the member is resting now.
        // The 3 in restProgress makes the member's Step hold back Learn until the value is 0
        // again.
        if (HostGet(c, var::workId) == 4 && HostGet(c, var::state) == 12) HostSet(c, var::restProgress, 3);
        HostSet(c, var::workId, 10);
        // The member's job becomes 10, learning, while learningId carries this icon's own job as
        // the one to learn.
        HostSet(c, var::learningId, workId);
        HostSet(c, var::mouseOver, 0);
    }
    y = ObjGetB(obj_ui_work, bvar::y) - sprite_height;
}

GAME_EVENT(obj_parent_ui_learn_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_self();
    event_inherited();
    c.Script(scr::draw_progressbar, {px, py - 33, 0, 1, 0.6, 0.6});
    // Column 1 of the member's work table, in the row of this icon's job, is the level shown.
    const Val level = ElementOf(HostGet(c, var::work), Index2(int(Num(workId)), 1));
    c.Script(scr::draw_progressbar_transparent, {px, py - 33, level, 1, 0.6, 0.6});
}
