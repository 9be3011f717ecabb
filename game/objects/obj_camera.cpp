// obj_camera: the game room's view follows it. Drag, inertia and key
// panning in mouse mode, a glide to (targetX, targetY) with a gamepad, the
// two zoom levels and the view size animating between them.
#include <algorithm>
#include <cmath>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int mb_left = 1;

const SelfVar last_mouse_position{var::last_mouse_position}, mouse_speed{var::mouse_speed},
    keyboard_move_speed{var::keyboard_move_speed}, mouse_damping_speed{var::mouse_damping_speed},
    zoomChoice{var::zoomChoice}, targetX{var::targetX}, targetY{var::targetY}, zoomWTarget{var::zoomWTarget},
    zoom{var::zoom}, drag_x{var::drag_x}, cSpeed{var::cSpeed};
struct global {
    static constexpr GlobalVar mouseX{var::mouseX}, leftPressed{var::leftPressed}, rightPressed{var::rightPressed},
        up{var::up}, down{var::down}, controler{var::controler}, deltaTime{var::deltaTime},
        pauseMenu{var::pauseMenu};
};

bool Held(const GlobalVar& key) { return int(Num(key)) >= 1; }
Val Zoom() { return ObjGet(obj_camera, var::zoom); }
Val CamX() { return ObjGetB(obj_camera, bvar::x); }

// Only works out mouse_speed, in pixels per step; DragAndInertia applies it later in the same
// step. The order of the branches makes the mouse button win over the keys.
void HorizontalSpeed()
{
    const double dt = Num(delta_time) / 1000000;
    if (mouse_check_button_pressed(mb_left)) {
        last_mouse_position = global::mouseX;
        mouse_speed = 0;
    } else if (mouse_check_button(mb_left)) {
        // Keeps the pointer's offset as the speed with which the pan coasts on after release.
        mouse_speed = last_mouse_position - global::mouseX;
    } else if (Held(global::leftPressed)) {
        // Divided by the zoom: 60 a step in the wide view, 30 in the close one.
        mouse_speed = -Num(keyboard_move_speed) / Zoom();
    } else if (Held(global::rightPressed)) {
        mouse_speed = keyboard_move_speed / Zoom();
    } else {
        // The damping factor is at most 1: a long frame stops the pan
        // instead of reversing or amplifying it.
        const double k = (Num(mouse_damping_speed / Zoom()) + 1) * dt;
        // At zoom 1 and a frame of 0.02 s, k is (4 / 1 + 1) × 0.02 = 0.1, so a speed of 60 drops
        // to 54. At zoom 2 the damping is weaker, with k at 0.06.
        mouse_speed = lerp(mouse_speed, 0, std::min(k, 1.0));
    }
}

void ZoomAndView(Ctx& c)
{
    if (Held(global::up) || mouse_wheel_up()) zoomChoice = 2;
    // Zooming out this way is limited to mouse mode, while zooming in works with a gamepad too.
    if ((Held(global::down) || mouse_wheel_down()) && global::controler == 0 && !(zoomChoice == 1)) zoomChoice = 1;

    const Val py = y;
    if (py < Num(targetY)) y = py + 1;
    if (py > Num(targetY)) y = py - 1;

    const double width = Num(c.B(bvar::view_wview, 0));
    // A factor of at least 1 that shrinks with the remaining distance, so the zoom eases out. From
    // 5760 to 1920 with deltaTime at 1 it is 3840 / 25000 + 1, about 1.154. It uses the target
    // from before the switches below, so a view at rest starts to change one step after the
    // choice.
    const double t = std::abs((Num(zoomWTarget) - width) / 25000 * Num(global::deltaTime)) + 1;

    // Comparing with zoom makes the switch and its sound happen once per change, not on every step
    // the key is held.
    if (zoomChoice == 1 && !(zoom == 1)) {
        zoom = 1;
        zoomWTarget = 5760;
        audio_play_sound(snd_zoomout, 0, false);
    }
    if (zoomChoice == 2 && !(zoom == 2)) {
        zoom = 2;
        zoomWTarget = 1920;
        audio_play_sound(snd_zoomin, 0, false);
    }
    // Set again on each step with the menu closed, so a targetY given from elsewhere does not
    // last.
    if (zoom == 1) targetY = 2460;
    if (zoom == 2) targetY = 2520;
    if (zoom == 1 || zoom == 2) {
        // Width and height take the same factor, which keeps the view's proportions.
        auto scale = [&](double f) {
            c.SetB(bvar::view_wview, Num(c.B(bvar::view_wview, 0)) * f, 0);
            c.SetB(bvar::view_hview, Num(c.B(bvar::view_hview, 0)) * f, 0);
        };
        if (zoomWTarget <= Num(c.B(bvar::view_wview, 0))) scale(1 / t);
        if (zoomWTarget >= Num(c.B(bvar::view_wview, 0))) scale(t);
    }
    // The limits are the sizes of the two zoom levels, both 16:9, and stop a large factor from
    // carrying the view past them.
    c.SetB(bvar::view_wview, clamp(c.B(bvar::view_wview, 0), 1920, 5760), 0);
    c.SetB(bvar::view_hview, clamp(c.B(bvar::view_hview, 0), 1080, 3240), 0);
    audio_listener_position(x, y, 0);
}

void DragAndInertia()
{
    if (mouse_check_button_pressed(mb_left)) drag_x = global::mouseX;
    // Keeps the grabbed point under the pointer: grabbed at 1000 with the camera at 3000, a
    // pointer reading of 1040 gives 1000 - (1040 - 3000) = 2960, so the camera moves 40 left.
    if (mouse_check_button(mb_left)) ObjSetB(obj_camera, bvar::x, drag_x - (global::mouseX - CamX()));
    else ObjSetB(obj_camera, bvar::x, CamX() + mouse_speed);
}

// Keeps the view's sides within the room. It has to follow ZoomAndView and DragAndInertia, as both
// the width and x may have changed: a view 5760 wide in a room of 23040 allows x from 2880 to
// 20160.
void Confine(Ctx& c)
{
    const double half = Num(c.B(bvar::view_wview, 0)) / 2;
    const double right = Num(room_width) - half;
    if (CamX() < half) ObjSetB(obj_camera, bvar::x, half);
    if (CamX() > right) ObjSetB(obj_camera, bvar::x, right);
}

void Glide()
{
    Val gx;
    // In mouse mode the goal is the camera's own x, so only the height glides and the pan is left
    // alone.
    if (global::controler == 0) gx = x;
    else if (global::controler == 1) gx = targetX;
    else return;
    const Val gy = targetY;
    const Val distance = distance_to_point(gx, gy);
    // Sets the instance's speed and direction; GameMaker moves it after the Step event. A tenth of
    // the distance per step, with cSpeed at 10, slows the camera as it arrives.
    move_towards_point(gx, gy, distance / cSpeed);
}

} // namespace

GAME_EVENT(obj_camera_Create_0)
{
    targetX = x;
    targetY = y;
    cSpeed = 10;
    zoom = 1;
    zoomChoice = 1;
    zoomWTarget = 5760;
    // Borders of half the view make the view follow the camera at its centre.
    c.SetB(bvar::view_hborder, c.B(bvar::view_wview, 0) / 2, 0);
    c.SetB(bvar::view_vborder, c.B(bvar::view_hview, 0) / 2, 0);
    c.SetB(bvar::view_hspeed, cSpeed * 100, 0);
    c.SetB(bvar::view_vspeed, cSpeed * 500, 0);
    audio_listener_orientation(0, 1, 0, 0, 0, 1);
    drag_x = x;
    last_mouse_position = 0;
    mouse_speed = 0;
    mouse_damping_speed = 4;
    keyboard_move_speed = 60;
}

GAME_EVENT(obj_camera_Step_0)
{
    const bool menuClosed = global::pauseMenu == 0;
    const bool mouseMode = global::controler == 0;
    if (mouseMode && menuClosed) HorizontalSpeed();
    if (menuClosed) ZoomAndView(c);
    if (mouseMode && menuClosed) DragAndInertia();
    // Confining and gliding also run while the pause menu is open, unlike the input steps above.
    Confine(c);
    Glide();
}
