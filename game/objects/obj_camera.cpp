// obj_camera: the game room's view follows it. Drag, inertia and key
// panning in mouse mode, a glide to (targetX, targetY) with a gamepad, the
// two zoom levels and the view size animating between them.
#include <algorithm>
#include <cmath>

#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int mb_left = 1;

bool Held(Ctx& c, int global) { return int(Num(c.G(global))) >= 1; }
Val Zoom() { return ObjGet(obj_camera, var::zoom); }
Val CamX() { return ObjGetB(obj_camera, bvar::x); }

void HorizontalSpeed(Ctx& c)
{
    const double dt = Num(c.B(bvar::delta_time).v) / 1000000;
    if (True(c.Call(fn::mouse_check_button_pressed, {mb_left}))) {
        c.Set(var::last_mouse_position, c.G(var::mouseX));
        c.Set(var::mouse_speed, Val(0).v);
    } else if (True(c.Call(fn::mouse_check_button, {mb_left}))) {
        c.Set(var::mouse_speed, Sub(c.V(var::last_mouse_position), c.G(var::mouseX)).v);
    } else if (Held(c, var::leftPressed)) {
        c.Set(var::mouse_speed, Div(Val(-Num(c.V(var::keyboard_move_speed))).v, Zoom().v).v);
    } else if (Held(c, var::rightPressed)) {
        c.Set(var::mouse_speed, Div(c.V(var::keyboard_move_speed), Zoom().v).v);
    } else {
        // The damping factor is at most 1: a long frame stops the pan
        // instead of reversing or amplifying it.
        const double k = (Num(Div(c.V(var::mouse_damping_speed), Zoom().v).v) + 1) * dt;
        c.Set(var::mouse_speed, Val(c.Call(fn::lerp, {Val(c.V(var::mouse_speed)), 0, std::min(k, 1.0)})).v);
    }
}

void ZoomAndView(Ctx& c)
{
    if (Held(c, var::up) || True(c.Call(fn::mouse_wheel_up))) c.Set(var::zoomChoice, Val(2).v);
    if ((Held(c, var::down) || True(c.Call(fn::mouse_wheel_down))) && Eq(c.G(var::controler), 0) &&
        !Eq(c.V(var::zoomChoice), 1))
        c.Set(var::zoomChoice, Val(1).v);

    const Val y = c.B(bvar::y);
    if (Lt(y.v, Num(c.V(var::targetY)))) c.SetB(bvar::y, Add(y.v, Val(1).v).v);
    if (Gt(y.v, Num(c.V(var::targetY)))) c.SetB(bvar::y, Sub(y.v, Val(1).v).v);

    const double width = Num(c.B(bvar::view_wview, 0).v);
    const double t = std::abs((Num(c.V(var::zoomWTarget)) - width) / 25000 * Num(c.G(var::deltaTime))) + 1;

    if (Eq(c.V(var::zoomChoice), 1) && !Eq(c.V(var::zoom), 1)) {
        c.Set(var::zoom, Val(1).v);
        c.Set(var::zoomWTarget, Val(5760).v);
        c.Call(fn::audio_play_sound, {snd_zoomout, 0, false});
    }
    if (Eq(c.V(var::zoomChoice), 2) && !Eq(c.V(var::zoom), 2)) {
        c.Set(var::zoom, Val(2).v);
        c.Set(var::zoomWTarget, Val(1920).v);
        c.Call(fn::audio_play_sound, {snd_zoomin, 0, false});
    }
    if (Eq(c.V(var::zoom), 1)) c.Set(var::targetY, Val(2460).v);
    if (Eq(c.V(var::zoom), 2)) c.Set(var::targetY, Val(2520).v);
    if (Eq(c.V(var::zoom), 1) || Eq(c.V(var::zoom), 2)) {
        auto scale = [&](double f) {
            c.SetB(bvar::view_wview, Val(Num(c.B(bvar::view_wview, 0).v) * f).v, 0);
            c.SetB(bvar::view_hview, Val(Num(c.B(bvar::view_hview, 0).v) * f).v, 0);
        };
        if (Le(c.V(var::zoomWTarget), Num(c.B(bvar::view_wview, 0).v))) scale(1 / t);
        if (Ge(c.V(var::zoomWTarget), Num(c.B(bvar::view_wview, 0).v))) scale(t);
    }
    c.SetB(bvar::view_wview, Val(c.Call(fn::clamp, {c.B(bvar::view_wview, 0), 1920, 5760})).v, 0);
    c.SetB(bvar::view_hview, Val(c.Call(fn::clamp, {c.B(bvar::view_hview, 0), 1080, 3240})).v, 0);
    c.Call(fn::audio_listener_position, {c.B(bvar::x), c.B(bvar::y), 0});
}

void DragAndInertia(Ctx& c)
{
    if (True(c.Call(fn::mouse_check_button_pressed, {mb_left}))) c.Set(var::drag_x, c.G(var::mouseX));
    if (True(c.Call(fn::mouse_check_button, {mb_left}))) {
        ObjSetB(obj_camera, bvar::x, Sub(c.V(var::drag_x), Sub(c.G(var::mouseX), CamX().v).v).v);
    } else {
        ObjSetB(obj_camera, bvar::x, Add(CamX().v, c.V(var::mouse_speed)).v);
    }
}

void Confine(Ctx& c)
{
    const double half = Num(c.B(bvar::view_wview, 0).v) / 2;
    const double right = Num(c.B(bvar::room_width).v) - half;
    if (Lt(CamX().v, half)) ObjSetB(obj_camera, bvar::x, Val(half).v);
    if (Gt(CamX().v, right)) ObjSetB(obj_camera, bvar::x, Val(right).v);
}

void Glide(Ctx& c)
{
    Val gx;
    if (Eq(c.G(var::controler), 0)) gx = c.B(bvar::x);
    else if (Eq(c.G(var::controler), 1)) gx = Val(c.V(var::targetX));
    else return;
    const Val gy(c.V(var::targetY));
    const Val distance(c.Call(fn::distance_to_point, {gx, gy}));
    c.Call(fn::move_towards_point, {gx, gy, Div(distance.v, c.V(var::cSpeed))});
}

} // namespace

GAME_EVENT(obj_camera_Create_0)
{
    c.Set(var::targetX, c.B(bvar::x).v);
    c.Set(var::targetY, c.B(bvar::y).v);
    c.Set(var::cSpeed, Val(10).v);
    c.Set(var::zoom, Val(1).v);
    c.Set(var::zoomChoice, Val(1).v);
    c.Set(var::zoomWTarget, Val(5760).v);
    c.SetB(bvar::view_hborder, Div(c.B(bvar::view_wview, 0).v, Val(2).v).v, 0);
    c.SetB(bvar::view_vborder, Div(c.B(bvar::view_hview, 0).v, Val(2).v).v, 0);
    c.SetB(bvar::view_hspeed, Mul(c.V(var::cSpeed), Val(100).v).v, 0);
    c.SetB(bvar::view_vspeed, Mul(c.V(var::cSpeed), Val(500).v).v, 0);
    c.Call(fn::audio_listener_orientation, {0, 1, 0, 0, 0, 1});
    c.Set(var::drag_x, c.B(bvar::x).v);
    c.Set(var::last_mouse_position, Val(0).v);
    c.Set(var::mouse_speed, Val(0).v);
    c.Set(var::mouse_damping_speed, Val(4).v);
    c.Set(var::keyboard_move_speed, Val(60).v);
}

GAME_EVENT(obj_camera_Step_0)
{
    const bool menuClosed = Eq(c.G(var::pauseMenu), 0);
    const bool mouseMode = Eq(c.G(var::controler), 0);
    if (mouseMode && menuClosed) HorizontalSpeed(c);
    if (menuClosed) ZoomAndView(c);
    if (mouseMode && menuClosed) DragAndInertia(c);
    Confine(c);
    Glide(c);
}
