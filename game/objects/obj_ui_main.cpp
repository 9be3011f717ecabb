// obj_ui_main: a living crew member's main panel. It builds the set of
// action icons (or, with the end module ready, fly-away and kill), unfolds
// the job or learn row of the icon hovered last, draws the frame and the
// portrait, and closes every panel once its crew member is no longer
// hovered.
#include <tuple>

#include "kit/Helpers.h"
#include "kit/Kit.h"
#include "scripts/panels.h"

using namespace kit;
using panels::CreateFor;
using panels::HostGet;

namespace {

constexpr double c_step = 60, c_side = 79;
constexpr int c_jobIcons[] = {spr_ui_timberman, spr_ui_botanic, spr_ui_scout, spr_ui_engineer};
constexpr int c_workRow[] = {obj_ui_work_timberman, obj_ui_work_botanic, obj_ui_work_scout, obj_ui_work_engineer};
constexpr int c_learnRow[] = {obj_ui_learn_timberman, obj_ui_learn_botanic, obj_ui_learn_scout, obj_ui_learn_engineer};

// The end module is there and ready for departure.
bool Departure(Ctx& c) { return Exists(c, obj_module_end) && Eq(ObjGet(obj_module_end, var::on).v, 3); }
Val Level(Ctx& c, int job) { return ElementOf(HostGet(c, var::work).v, Index2(job, 1)); }

// The job sprite of a value 0 to 3, -1 for anything else.
int JobSprite(const Val& job)
{
    for (int j = 0; j < 4; ++j)
        if (Eq(job.v, j)) return c_jobIcons[j];
    return -1;
}

void DestroyAll(Ctx& c, int object)
{
    for (With w(c, object); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
}

void NormalSet(Ctx& c, double x, double row)
{
    c.Call(fn::instance_create, {x, Num(c.B(bvar::y).v), obj_ui_test});
    CreateFor(c, x - c_side + 1, row, obj_ui_kill);
    const int32_t work = CreateFor(c, x + c_side, row, obj_ui_work);
    const int workSprite = JobSprite(HostGet(c, var::workId));
    ObjSetB(work, bvar::sprite_index, Val(workSprite >= 0 ? workSprite : spr_ui_work).v);
    CreateFor(c, x + c_side + c_step, row, obj_ui_rest);
    CreateFor(c, x + c_side + 2 * c_step, row, obj_ui_eat);
    const int32_t learn = CreateFor(c, x + c_side + 3 * c_step, row, obj_ui_learn);
    int learnSprite = -1;
    if (Eq(HostGet(c, var::workId).v, 10)) learnSprite = JobSprite(HostGet(c, var::learningId));
    ObjSetB(learn, bvar::sprite_index, Val(learnSprite >= 0 ? learnSprite : spr_ui_learn).v);
}

// Unfolds a row above its icon: one icon per job that passes the test,
// packed from the icon's x.
template <typename Offered>
void Row(Ctx& c, int counter, int icon, const int (&objects)[4], double row, Offered offered)
{
    const double left = Num(ObjGetB(icon, bvar::x).v);
    for (int j = 0; j < 4; ++j) {
        if (!offered(j)) continue;
        c.Set(counter, Add(c.V(counter), Val(1).v).v);
        CreateFor(c, left + Num(c.V(counter)) * c_step, row - c_step, objects[j]);
    }
}

} // namespace

GAME_EVENT(obj_ui_main_Create_0)
{
    c.Inherited();
    c.SetB(bvar::depth, Add(c.B(bvar::depth).v, Val(1).v).v);
    panels::PopupSound(c);
    c.Set(var::host, Val(0).v);
    c.Set(var::choice, Val(0).v);
    c.Set(var::workPosition, Val(-1).v);
    c.Set(var::learnPosition, Val(-1).v);
}

GAME_EVENT(obj_ui_main_Step_2)
{
    c.SetB(bvar::sprite_index, Val(Eq(c.G(var::controler), 1) ? spr_ui_background_pad : spr_ui_background).v);
    const double x = Num(c.B(bvar::x).v), row = Num(c.B(bvar::y).v) - 75;
    c.Inherited();
    if (Departure(c) && !Exists(c, obj_ui_flyaway)) {
        CreateFor(c, x + c_side, row, obj_ui_flyaway);
        CreateFor(c, x - c_side + 1, row, obj_ui_kill);
    }
    if (!Departure(c) && !Exists(c, obj_ui_kill)) NormalSet(c, x, row);
    if (Is(c, var::choice, 1) && !Exists(c, obj_parent_ui_work))
        Row(c, var::workPosition, obj_ui_work, c_workRow, row, [&](int j) { return Ge(Level(c, j).v, 0.25); });
    if (Is(c, var::choice, 4) && !Exists(c, obj_parent_ui_learn))
        Row(c, var::learnPosition, obj_ui_learn, c_learnRow, row, [&](int j) {
            return Eq(ElementOf(c.G(var::learning), j).v, 1) && Lt(Level(c, j).v, 1);
        });
    if (!Is(c, var::choice, 1)) {
        c.Set(var::workPosition, Val(-1).v);
        DestroyAll(c, obj_parent_ui_work);
    }
    if (!Is(c, var::choice, 4)) {
        c.Set(var::learnPosition, Val(-1).v);
        DestroyAll(c, obj_parent_ui_learn);
    }
    if (Eq(ObjGet(obj_camera, var::zoom).v, 1)) panels::HostSet(c, var::mouseOver, Val(0));
    if (Eq(HostGet(c, var::mouseOver).v, 0)) {
        panels::HostSet(c, var::target, Val(0));
        panels::CloseAll(c);
        return;
    }
    if (panels::Pointed(c)) c.Set(var::choice, Val(0).v);
}

GAME_EVENT(obj_ui_main_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_sprite, {spr_ui_element_left, 0, x - 78, y - 61});
    if (!Exists(c, obj_ui_flyaway)) c.Call(fn::draw_sprite, {spr_ui_back, 0, x + 79, y - 75});
    const bool moduleWaits = Exists(c, obj_module_end) && !Eq(ObjGet(obj_module_end, var::on).v, 3);
    c.Call(fn::draw_sprite, {spr_ui_element_right, moduleWaits ? 0 : 1, x + 79, y - 15});
    c.Call(fn::draw_sprite, {spr_ui_main, 0, x, y});
    const int character = int(Num(HostGet(c, var::characterId).v));
    const int portrait = Gt(HostGet(c, var::glitchTime).v, 0) ? character * 2 - 1 : character * 2 - 2;
    c.Call(fn::draw_sprite, {spr_ui_state_end, portrait, x - 1, y - 57});
    for (auto [choice, row, icon] : {std::tuple{1, obj_parent_ui_work, obj_ui_work}, {4, obj_parent_ui_learn, obj_ui_learn}})
        if (Is(c, var::choice, choice) && Exists(c, row))
            c.Call(fn::draw_sprite, {spr_ui_element_up, 0, Num(ObjGetB(icon, bvar::x).v) - 60, Num(ObjGetB(icon, bvar::y).v) - 59});
}
