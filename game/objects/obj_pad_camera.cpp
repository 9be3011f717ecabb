// obj_pad_camera: the gamepad's pointer. It puts the pointer on the thing
// at the camera's new place and moves it from button to button inside the
// open panels.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

bool Held(Ctx& c, int global) { return int(Num(c.G(global))) >= 1; }
bool PositionIs(Ctx& c, double v) { return Eq(c.V(var::position), v); }
void Position(Ctx& c, double v) { c.Set(var::position, Val(v).v); }
Val X(int object) { return ObjGetB(object, bvar::x); }
Val Y(int object) { return ObjGetB(object, bvar::y); }
void Pointer(Ctx& c, const Val& x, const Val& y)
{
    c.SetG(var::mouseX, x.v);
    c.SetG(var::mouseY, y.v);
}
void PointerX(Ctx& c, const Val& x) { c.SetG(var::mouseX, x.v); }
void PointerY(Ctx& c, const Val& y) { c.SetG(var::mouseY, y.v); }
void Pressed(Ctx& c) { c.Call(fn::audio_play_sound, {snd_button_pressed, 0, false}); }
void Switched(Ctx& c) { c.Call(fn::audio_play_sound, {snd_button_switch, 0, false}); }

bool IsCrew(const Val& id)
{
    const int sprite = int(Num(ObjGetB(int32_t(Num(id.v)), bvar::sprite_index).v));
    return sprite >= spr_halun && sprite <= spr_ravmund;
}

void PlaceOnNewPlace(Ctx& c)
{
    const Val targetX = ObjGet(obj_camera, var::targetX);
    c.SetB(bvar::x, targetX.v);
    const Val list = ObjGet(obj_game_control, var::ds_instance_list);
    c.Set(var::i, Val(0).v);
    while (Lt(c.V(var::i), Num(Val(c.Call(fn::ds_list_size, {list})).v))) {
        c.Set(var::tempInst, Val(c.Call(fn::ds_list_find_value, {list, Val(c.V(var::i))})).v);
        const int32_t inst = int32_t(Num(c.V(var::tempInst)));
        const Val ix = ObjGetB(inst, bvar::x);
        if (Gt(ix.v, Num(targetX.v) - 5) && Lt(ix.v, Num(targetX.v) + 5)) {
            c.SetB(bvar::y, ObjGetB(inst, bvar::y).v);
            c.Set(var::activeId, ObjGetB(inst, bvar::id).v);
            break;
        }
        c.Set(var::i, Add(c.V(var::i), Val(1).v).v);
    }
    Position(c, -1);
    Pointer(c, c.B(bvar::x), Add(c.B(bvar::y).v, Val(40).v));
    const Val active(c.V(var::activeId));
    if (IsCrew(active)) {
        const int32_t a = int32_t(Num(active.v));
        const Val speed = ObjGetB(a, bvar::speed), life = ObjGet(a, var::life);
        if (Le(speed.v, 0) && Gt(life.v, 0)) {
            PointerY(c, Sub(c.B(bvar::y).v, Val(90).v));
        } else if (Le(speed.v, 0) && Le(life.v, 0)) {
            const double side = Eq(ObjGetB(a, bvar::direction).v, 0) ? 120 : -120;
            PointerX(c, Add(c.B(bvar::x).v, Val(side).v));
            PointerY(c, Sub(c.B(bvar::y).v, Val(20).v));
        } else {
            PointerY(c, Sub(c.B(bvar::y).v, Val(20).v));
        }
    }
    c.Set(var::cameraMove, Val(0).v);
}

void CrewPanel(Ctx& c)
{
    const double W = Num(X(obj_ui_work).v), L = Num(X(obj_ui_learn).v), F = Num(X(obj_ui_flyaway).v);
    const int32_t active = int32_t(Num(c.V(var::activeId)));
    auto px = [&] { return Val(c.G(var::mouseX)); };
    auto py = [&] { return Val(c.G(var::mouseY)); };
    if (Held(c, var::back) || Held(c, var::down)) {
        Pressed(c);
        if (PositionIs(c, 1)) {
            Pointer(c, ObjGetB(active, bvar::x), ObjGetB(active, bvar::y));
            ObjSet(obj_ui_main, var::choice, Val(0).v);
            Position(c, -1);
        }
        if (PositionIs(c, 2)) {
            Pointer(c, X(obj_ui_work), Y(obj_ui_work));
            Position(c, 1);
        }
        if (PositionIs(c, 3)) {
            Pointer(c, X(obj_ui_learn), Y(obj_ui_learn));
            Position(c, 1);
        }
    }
    if (PositionIs(c, 1)) {
        const bool work = Exists(c, obj_ui_work), fly = Exists(c, obj_ui_flyaway);
        auto move = [&](double to) {
            PointerX(c, Val(to));
            Switched(c);
        };
        if (Held(c, var::right) && Lt(px().v, L) && !fly) move(Num(px().v) + 60);
        if (work && Held(c, var::left) && Gt(px().v, W)) move(Num(px().v) - 60);
        else if (work && Held(c, var::left) && Eq(px().v, W)) move(Num(px().v) - 160);
        if (work && Held(c, var::right) && Le(px().v, W)) move(W);
        if (fly && Held(c, var::left) && Gt(px().v, F)) move(Num(px().v) - 60);
        else if (fly && Held(c, var::left) && Eq(px().v, F)) move(Num(px().v) - 160);
        if (fly && Held(c, var::right) && Le(px().v, F)) move(F);
    }
    auto row = [&](int parent, double first) {
        if (Held(c, var::right) &&
            True(c.Call(fn::position_meeting, {Add(px().v, Val(60).v), py(), parent}))) {
            PointerX(c, Add(px().v, Val(60).v));
            Switched(c);
        }
        if (Held(c, var::left) && Gt(px().v, first)) {
            PointerX(c, Sub(px().v, Val(60).v));
            Switched(c);
        }
    };
    if (PositionIs(c, 2)) row(obj_parent_ui_work, W);
    if (PositionIs(c, 3)) row(obj_parent_ui_learn, L);
    if (Eq(py().v, Num(Y(obj_ui_work).v))) Position(c, 1);
    if (Held(c, var::up) && Eq(px().v, W)) {
        Position(c, 2);
        PointerY(c, Sub(Y(obj_ui_work).v, Val(60).v));
        Switched(c);
    }
    if (Held(c, var::up) && Eq(px().v, L)) {
        Position(c, 3);
        PointerY(c, Sub(Y(obj_ui_learn).v, Val(60).v));
        Switched(c);
    }
}

void Panels(Ctx& c)
{
    if ((Exists(c, obj_ui_repair) || Exists(c, obj_ui_upgrade)) && (Held(c, var::left) || Held(c, var::right)))
        Position(c, -1);
    if (PositionIs(c, -1) && (Held(c, var::up) || Held(c, var::enter))) {
        if (Exists(c, obj_ui_main)) {
            Position(c, 1);
            Pressed(c);
            c.SetG(var::enter, Val(0).v);
            c.SetG(var::up, Val(0).v);
            if (Exists(c, obj_ui_work)) Pointer(c, X(obj_ui_work), Y(obj_ui_work));
            else if (Exists(c, obj_ui_flyaway)) Pointer(c, X(obj_ui_flyaway), Y(obj_ui_flyaway));
        }
        if (Exists(c, obj_ui_dead)) {
            Position(c, 1);
            Pressed(c);
            c.SetG(var::up, Val(0).v);
            Pointer(c, X(obj_ui_dead_burry), Y(obj_ui_dead_burry));
        }
        if (Exists(c, obj_active_ui)) {
            c.SetG(var::enter, Val(0).v);
            c.SetG(var::up, Val(0).v);
            for (int button : {obj_ui_repair, obj_ui_upgrade})
                if (Exists(c, button)) {
                    Position(c, 1);
                    Pointer(c, X(button), Y(button));
                    Pressed(c);
                }
        }
    }
    if (!PositionIs(c, -1) && (Exists(c, obj_active_ui) || Exists(c, obj_ui_dead)) &&
        (Held(c, var::back) || Held(c, var::down))) {
        Pressed(c);
        if (PositionIs(c, 1)) {
            const int32_t active = int32_t(Num(c.V(var::activeId)));
            if (Lt(c.B(bvar::y).v, 2760))
                Pointer(c, ObjGetB(active, bvar::x), Add(ObjGetB(active, bvar::y).v, Val(30).v));
            else
                PointerY(c, c.B(bvar::y));
        }
        Position(c, -1);
    }
    if (!PositionIs(c, -1) && Exists(c, obj_ui_dead)) {
        const Val px(c.G(var::mouseX));
        if (Held(c, var::left) && Same(px.v, X(obj_ui_dead_eat).v)) {
            Pressed(c);
            PointerX(c, X(obj_ui_dead_burry));
        } else if (Held(c, var::right) && Same(px.v, X(obj_ui_dead_burry).v)) {
            Pressed(c);
            PointerX(c, X(obj_ui_dead_eat));
        }
    }
    if (PositionIs(c, -1) && Exists(c, obj_ui_main) && Held(c, var::back)) PointerY(c, Val(4000));
    if (PositionIs(c, -1) && Eq(c.G(var::mouseY), 4000) && Held(c, var::enter))
        PointerY(c, ObjGetB(int32_t(Num(c.V(var::activeId))), bvar::y));
    if (!PositionIs(c, -1) && Exists(c, obj_ui_main)) CrewPanel(c);
    if (!Exists(c, obj_ui_main) && !Exists(c, obj_active_ui) && !Exists(c, obj_ui_dead)) Position(c, -1);
}

} // namespace

GAME_EVENT(obj_pad_camera_Create_0)
{
    c.Set(var::cameraMove, Val(0).v);
    c.Set(var::activeId, Val(0).v);
    c.Set(var::position, Val(-1).v);
}

GAME_EVENT(obj_pad_camera_Step_0)
{
    const Val choice = ObjGet(obj_camera, var::zoomChoice);
    if (Held(c, var::down) && PositionIs(c, -1) && !Eq(choice.v, 1)) ObjSet(obj_camera, var::zoomChoice, Val(1).v);
    if (Eq(c.V(var::cameraMove), 1)) PlaceOnNewPlace(c);
    if (Eq(c.G(var::controler), 1) && Eq(ObjGet(obj_camera, var::zoom).v, 2) && Eq(c.G(var::pauseMenu), 0)) Panels(c);
}
