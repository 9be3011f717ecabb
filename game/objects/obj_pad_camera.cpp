// obj_pad_camera: the gamepad's pointer. It puts the pointer on the thing
// at the camera's new place and moves it from button to button inside the
// open panels.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Moves the global pointer for gamepad play by writing mouseX and mouseY. When cameraMove is 1,
// Step first finds the instance at the camera's target and stores it in activeId; then, with the
// gamepad in use, the camera at zoom 2 and no pause menu, it handles the open panels. position
// holds the focus: -1 is outside the panels, 1 the main buttons, 2 and 3 the rows above the work
// and learn buttons. Panels handles entering and the simple panels, and passes the crew panel on
// to CrewPanel.
const SelfVar position{var::position}, i{var::i}, tempInst{var::tempInst}, activeId{var::activeId},
    cameraMove{var::cameraMove};
const GlobalVar mouseX{var::mouseX}, mouseY{var::mouseY}, back{var::back}, up{var::up}, down{var::down},
    left{var::left}, right{var::right}, enter{var::enter}, controler{var::controler}, pauseMenu{var::pauseMenu};

bool Held(const GlobalVar& key) { return int(Num(key)) >= 1; }
Val X(int object) { return ObjGetB(object, bvar::x); }
Val Y(int object) { return ObjGetB(object, bvar::y); }
void Pointer(const Val& px, const Val& py)
{
    mouseX = px;
    mouseY = py;
}
void Pressed() { audio_play_sound(snd_button_pressed, 0, false); }
void Switched() { audio_play_sound(snd_button_switch, 0, false); }

bool IsCrew(const Val& who)
{
    // A range test on sprite ids: it relies on the crew sprites being consecutive, from spr_halun
    // to spr_ravmund.
    const int sprite = int(Num(ObjGetB(int32_t(Num(who)), bvar::sprite_index)));
    return sprite >= spr_halun && sprite <= spr_ravmund;
}

void PlaceOnNewPlace()
{
    const Val targetX = ObjGet(obj_camera, var::targetX);
    x = targetX;
    const Val list = ObjGet(obj_game_control, var::ds_instance_list);
    i = 0;
    while (i < Num(ds_list_size(list))) {
        tempInst = ds_list_find_value(list, i);
        const int32_t inst = int32_t(Num(tempInst));
        const Val ix = ObjGetB(inst, bvar::x);
        // The first instance less than 5 pixels from the target wins; exactly 5 does not match.
        // With no match, y and activeId keep their earlier values.
        if (ix > Num(targetX) - 5 && ix < Num(targetX) + 5) {
            y = ObjGetB(inst, bvar::y);
            activeId = ObjGetB(inst, bvar::id);
            break;
        }
        i += 1;
    }
    position = -1;
    Pointer(x, y + 40);
    const Val active = activeId;
    if (IsCrew(active)) {
        const int32_t a = int32_t(Num(active));
        const Val moving = ObjGetB(a, bvar::speed), alive = ObjGet(a, var::life);
        // Crew replace the default spot 40 below y: 90 above for one standing alive, 120 to the
        // side and 20 above for one lying dead, 20 above for one that moves.
        if (moving <= 0 && alive > 0) {
            mouseY = y - 90;
        } else if (moving <= 0 && alive <= 0) {
            const double side = ObjGetB(a, bvar::direction) == 0 ? 120 : -120;
            mouseX = x + side;
            mouseY = y - 20;
        } else {
            mouseY = y - 20;
        }
    }
    cameraMove = 0;
}

void CrewPanel()
{
    const double W = Num(X(obj_ui_work)), L = Num(X(obj_ui_learn)), F = Num(X(obj_ui_flyaway));
    const int32_t active = int32_t(Num(activeId));
    if (Held(back) || Held(down)) {
        Pressed();
        // Tested from 1 upwards so that one press goes back one level. In the opposite order, a
        // press in row 2 would set position to 1 and then close the panel as well.
        if (position == 1) {
            Pointer(ObjGetB(active, bvar::x), ObjGetB(active, bvar::y));
            ObjSet(obj_ui_main, var::choice, 0);
            position = -1;
        }
        if (position == 2) {
            Pointer(X(obj_ui_work), Y(obj_ui_work));
            position = 1;
        }
        if (position == 3) {
            Pointer(X(obj_ui_learn), Y(obj_ui_learn));
            position = 1;
        }
    }
    if (position == 1) {
        const bool work = bool(instance_exists(obj_ui_work)), fly = bool(instance_exists(obj_ui_flyaway));
        auto move = [](double to) {
            mouseX = to;
            Switched();
        };
        // With W at 800, right moves the pointer to 860 and on in steps of 60 while it is left of
        // L.
        if (Held(right) && mouseX < L && !fly) move(Num(mouseX) + 60);
        // The else matters: a step from 860 to 800 must not go on to the 160 jump in the same
        // call. Once at 640, neither test holds, so left stops there.
        if (work && Held(left) && mouseX > W) move(Num(mouseX) - 60);
        else if (work && Held(left) && mouseX == W) move(Num(mouseX) - 160);
        // Undoes the 160 jump: from 640 the line for right has already made it 700, and this sets
        // it to exactly 800, which the equality tests need.
        if (work && Held(right) && mouseX <= W) move(W);
        if (fly && Held(left) && mouseX > F) move(Num(mouseX) - 60);
        else if (fly && Held(left) && mouseX == F) move(Num(mouseX) - 160);
        // The same scheme as for W, used when the fly-away button takes the place of the work
        // button.
        if (fly && Held(right) && mouseX <= F) move(F);
    }
    auto row = [](int parent, double first) {
        // Right needs a button 60 pixels further on, so the pointer stops at the row's last one;
        // left stops at the column the row starts from.
        if (Held(right) && position_meeting(mouseX + 60, mouseY, parent)) {
            mouseX += 60;
            Switched();
        }
        if (Held(left) && mouseX > first) {
            mouseX -= 60;
            Switched();
        }
    };
    if (position == 2) row(obj_parent_ui_work, W);
    if (position == 3) row(obj_parent_ui_learn, L);
    if (mouseY == Num(Y(obj_ui_work))) position = 1;
    if (Held(up) && mouseX == W) {
        position = 2;
        // Set from the button's y and not from the pointer's, so holding up does not climb
        // further.
        mouseY = Y(obj_ui_work) - 60;
        Switched();
    }
    if (Held(up) && mouseX == L) {
        position = 3;
        mouseY = Y(obj_ui_learn) - 60;
        Switched();
    }
}

void Panels()
{
    // These panels are left sideways, so left or right gives up the focus.
    if ((instance_exists(obj_ui_repair) || instance_exists(obj_ui_upgrade)) && (Held(left) || Held(right)))
        position = -1;
    if (position == -1 && (Held(up) || Held(enter))) {
        if (instance_exists(obj_ui_main)) {
            position = 1;
            Pressed();
            enter = 0;
            // Cleared because CrewPanel runs later in this Step: it would see up with the pointer
            // on the work button and jump straight to the row above.
            up = 0;
            if (instance_exists(obj_ui_work)) Pointer(X(obj_ui_work), Y(obj_ui_work));
            else if (instance_exists(obj_ui_flyaway)) Pointer(X(obj_ui_flyaway), Y(obj_ui_flyaway));
        }
        if (instance_exists(obj_ui_dead)) {
            position = 1;
            Pressed();
            up = 0;
            Pointer(X(obj_ui_dead_burry), Y(obj_ui_dead_burry));
        }
        if (instance_exists(obj_active_ui)) {
            enter = 0;
            up = 0;
            // If both buttons exist, the pointer ends on the upgrade button, the later in the
            // list.
            for (int button : {obj_ui_repair, obj_ui_upgrade})
                if (instance_exists(button)) {
                    position = 1;
                    Pointer(X(button), Y(button));
                    Pressed();
                }
        }
    }
    // Leaves the facility and dead-crew panels; CrewPanel does its own going back, level by level.
    if (!(position == -1) && (instance_exists(obj_active_ui) || instance_exists(obj_ui_dead)) &&
        (Held(back) || Held(down))) {
        Pressed();
        if (position == 1) {
            const int32_t active = int32_t(Num(activeId));
            if (y < 2760) Pointer(ObjGetB(active, bvar::x), ObjGetB(active, bvar::y) + 30);
            else mouseY = y;
        }
        position = -1;
    }
    if (!(position == -1) && instance_exists(obj_ui_dead)) {
        const Val px = mouseX;
        if (Held(left) && px == X(obj_ui_dead_eat)) {
            Pressed();
            mouseX = X(obj_ui_dead_burry);
        } else if (Held(right) && px == X(obj_ui_dead_burry)) {
            Pressed();
            mouseX = X(obj_ui_dead_eat);
        }
    }
    // Parks the pointer at 4000, which the next line also reads as the mark of a parked pointer,
    // so keep the two values equal. This comes before CrewPanel, so the press that leaves the
    // panel there does not park the pointer in the same Step.
    if (position == -1 && instance_exists(obj_ui_main) && Held(back)) mouseY = 4000;
    if (position == -1 && mouseY == 4000 && Held(enter)) mouseY = ObjGetB(int32_t(Num(activeId)), bvar::y);
    if (!(position == -1) && instance_exists(obj_ui_main)) CrewPanel();
    if (!instance_exists(obj_ui_main) && !instance_exists(obj_active_ui) && !instance_exists(obj_ui_dead))
        position = -1;
}

} // namespace

GAME_EVENT(obj_pad_camera_Create_0)
{
    cameraMove = 0;
    activeId = 0;
    position = -1;
}

GAME_EVENT(obj_pad_camera_Step_0)
{
    const Val choice = ObjGet(obj_camera, var::zoomChoice);
    // Runs before Panels, so a down press that gives up a panel's focus there does not also change
    // the zoom in this Step.
    if (Held(down) && position == -1 && !(choice == 1)) ObjSet(obj_camera, var::zoomChoice, 1);
    if (cameraMove == 1) PlaceOnNewPlace();
    if (controler == 1 && ObjGet(obj_camera, var::zoom) == 2 && pauseMenu == 0) Panels();
}
