// The rest and eat icons: a release over one, while its gauge is at most
// 0.95, sends the crew member to rest or to eat.
#include "scripts/rest_eat.h"

#include "kit/Script.h"
#include "scripts/panels.h"

using namespace kit;
using namespace kit::script;
using panels::HostGet;
using panels::HostSet;

namespace rest_eat {

namespace {
constexpr double c_resting = 4, c_eating = 5, c_lying = 12, c_getUp = 3;
const SelfVar host{var::host}, position{var::position}, workId{var::workId}, active{var::active},
    description{var::description};
} // namespace

void Create(Ctx&, const Button& b)
{
    event_inherited();
    host = 0;
    position = b.position;
    workId = b.workId;
    active = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), b.text);
}

void EndStep(Ctx& c, const Button& b)
{
    event_inherited();
    c.Script(scr::play_audio_button);
    if (panels::Pointed(c)) {
        ObjSet(obj_ui_main, var::choice, b.position);
        if (panels::Released(c) && HostGet(c, b.gauge) <= 0.95) {
            const Val current = HostGet(c, var::workId);
            // lastWorkId is the assignment to go back to once the gauge is
            // full: a rest or a meal is never one, so choosing either while
            // resting or eating keeps the assignment from before.
            if (!(current == c_resting) && !(current == c_eating)) HostSet(c, var::lastWorkId, current);
            const bool lying = current == c_resting && (!b.eat || HostGet(c, var::state) == c_lying);
            if (lying) HostSet(c, var::restProgress, c_getUp);
            HostSet(c, var::workId, b.workId);
            HostSet(c, var::mouseOver, 0);
        }
    }
    active = HostGet(c, var::workId) == b.workId ? 1 : 0;
}

void Draw(Ctx& c, const Button& b)
{
    const double px = Num(x), py = Num(y);
    draw_self();
    if (ObjGet(obj_ui_main, var::choice) == Val(position) && mouse_check_button(0))
        c.Script(scr::scr_draw_rectangle_overlay);
    if (active == 1) draw_sprite(spr_ui_marker, 0, px, py);
    c.Script(scr::draw_progressbar, {px, py + 33, HostGet(c, b.gauge), 1, 0.6, -0.6});
}

} // namespace rest_eat
