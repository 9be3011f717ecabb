// obj_module_end: the ship that takes the crew away. Once the three modules
// have left it calls the crew to the line-up, tests the two ending
// achievements, and when every living member has arrived fades the screen
// out to the outro.
#include "scripts/facility.h"
#include "scripts/game_room.h"

using namespace kit;
using namespace facility;

namespace {

void Unlock(Ctx& c, int k)
{
    SetElement(c.G(var::achievment), k, Val(1).v);
    c.Call(fn::ini_open, {"achievments.ini"});
    c.Call(fn::ini_write_real, {"achievments", std::to_string(k), 1});
    c.Call(fn::ini_close);
    c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), k)});
}

} // namespace

GAME_EVENT(obj_module_end_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1},      {var::active, 1},   {var::level, 0},
                                            {var::damagable, 0}, {var::upgradable, 0}, {var::damage, 0},
                                            {var::instances, 0}, {var::queue, 1},    {var::endGame, 0}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 17).v);
    SetV(c, var::on, 0);
    PutB(c, bvar::image_speed, 0);
    SetV(c, var::infected, 0);
    if (Eq(c.G(var::survival), 1)) {
        FreeOwnEmitters(c);
        c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}

GAME_EVENT(obj_module_end_Step_0)
{
    c.Inherited();
    if (!Eq(c.V(var::on), 3)) return;

    if (!Eq(c.B(bvar::image_index).v, 1))
        for (With w(c, obj_parent_character); w.Valid(); w.Next()) c.Set(var::lifeEnd, c.V(var::life));
    SetV(c, var::instances, 0);
    double living = 0, infected = 0;
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        if (!Gt(c.V(var::life), 0)) continue;
        living += 1;
        if (Ge(c.V(var::varnholt), Num(c.V(var::varnholtLevel)))) infected += Num(c.V(var::varnholtLevel));
    }
    SetV(c, var::instances, living);
    PutB(c, bvar::image_index, 1);
    if (Eq(c.V(var::notification), 0)) PostNotification(c, 9, 3);
    Inc(c, var::infected, infected);

    if (Gt(c.V(var::infected), 0) && Eq(ElementOf(c.G(var::achievment), 13).v, 0)) Unlock(c, 13);
    if (Eq(c.V(var::infected), 0) && Eq(ElementOf(c.G(var::achievment), 14).v, 0)) Unlock(c, 14);

    if (Ge(c.V(var::endGame), V(c, var::instances))) {
        ObjSet(obj_control_panel, var::fadeOut, Val(Of(obj_control_panel, var::fadeOut) + 0.01).v);
        if (Ge(ObjGet(obj_control_panel, var::fadeOut).v, 1)) {
            for (With w(c, postprocess); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
            c.Call(fn::application_surface_enable, {false});
            gameroom::FreeGameRoom(c);
            c.Call(fn::room_goto, {rm_outro});
        }
    }
}

GAME_EVENT(obj_module_end_Draw_0) { c.Call(fn::draw_self); }
