// obj_capsule_back: a rest capsule. Rises when free, sinks when taken,
// plays the closing, closed and opening animations of its back half, and
// keeps the rest waypoint's table of capsule places current.
#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {

// Each step runs the capsule as a small state machine. It compares the animation the skeleton
// shows with the one wanted, moves on when a crew member attaches, when state asks for the opening
// or when playback has stopped, and hands the matching name to the front half. Height acts on the
// place marks as they stand before this step rewrites them from damage, power and the crew's rest
// places. The front half is created in the first step and follows this instance through host.
const SelfVar animation{var::animation}, tempInst{var::tempInst}, capsuleId{var::capsuleId},
    playerAttached{var::playerAttached}, damage{var::damage}, active{var::active}, upY{var::upY}, downY{var::downY},
    restPosition{var::restPosition}, heat{var::heat}, level{var::level}, upgradable{var::upgradable},
    repairPoints{var::repairPoints}, upgradePoints{var::upgradePoints}, description{var::description},
    setup{var::setup}, offsetY{var::offsetY}, capsuleX{var::capsuleX}, state{var::state}, stat1{var::stat1};
struct global {
    static constexpr GlobalVar pause{var::pause}, energy{var::energy};
};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};

// The animation the skeleton plays, and the one this capsule wants.
std::string Shown() { return Text(skeleton_animation_get()); }
std::string Wanted() { return Text(animation); }
int32_t Front() { return int32_t(Num(tempInst)); }
void FrontAnimation(const char* name) { ObjSet(Front(), var::animation, name); }

int32_t Slot() { return int32_t(Num(capsuleId)); }
// The rest waypoint's table of places; until the waypoint has made it the
// capsules neither read nor mark it.
bool HasRestSlots() { return IsArray(ObjGet(obj_waypoint_rest, var::restSlots)); }
Val RestSlot(int32_t n) { return HasRestSlots() ? ObjGet(obj_waypoint_rest, var::restSlots, n) : Val(); }
void SetRestSlot(int32_t n, double v)
{
    if (HasRestSlots()) ObjSet(obj_waypoint_rest, var::restSlots, v, n);
}

// Step 6: a free capsule rises, a taken one sinks.
void Height()
{
    if (!(playerAttached == 0 && global::pause == 0 && damage <= 0 && !(active == 0) &&
          instance_exists(obj_parent_character)))
        return;
    // Room y grows downward, so subtracting r raises the capsule. A mark of 2 matches neither test
    // and leaves it where it is. A move can pass its limit by part of r; the clamp in Step then
    // holds a sinking capsule at downY and lets a rising one overshoot by at most 30.
    const double r = Of(obj_parent_character, var::pathSpeed) * 3 * Of(obj_game_control, var::secondsRatio);
    for (int n : {1, 2}) {
        if (!(capsuleId == n)) continue;
        const Val py = y;
        if (RestSlot(n) == 0 && py > Num(upY)) y = Num(py) - r;
        else if (RestSlot(n) == 1 && py <= Num(downY)) y = Num(py) + r;
    }
}

// Whether any crew member's rest place is this capsule.
bool Owned(Ctx& c)
{
    // Copied before the loop because inside With the field names refer to the crew member, not to
    // this capsule.
    const Val mine = capsuleId;
    bool owned = false;
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        if (restPosition == mine) owned = true;
    return owned;
}

} // namespace

GAME_EVENT(obj_capsule_back_Create_0)
{
    event_inherited();
    heat = 1;
    active = 1;
    level = 0;
    upgradable = 0;
    repairPoints = 8;
    upgradePoints = 3;
    description = Text(var::description, 9);
    capsuleId = 1;
    animation = "back_0";
    setup = 0;
    offsetY = -50;
    capsuleX = 8120;
    upY = 2480;
    downY = 2550;
    playerAttached = 0;
    state = 0;
    tempInst = 0;
    // Starts below downY; the clamp at the end of the first step brings it up to 2550.
    y = 2630;
    skeleton_animation_mix("back_1", "back_2", 0.8);
    skeleton_animation_mix("back_2", "back_3", 0.8);
}

GAME_EVENT(obj_capsule_back_Step_0)
{
    self::varnholt = -0.1;
    event_inherited();
    if (Shown() != Wanted()) image_index = 0;
    stat1 = Num(heat) * 100;

    // Done on the first step, so a capsuleId assigned after Create still counts: number 2 stands
    // two capsuleSpace from capsuleX.
    if (setup == 0) {
        x = Num(capsuleX) + Num(capsuleId) * Of(obj_waypoint_rest, var::capsuleSpace);
        tempInst = instance_create(x, y, obj_capsule_front);
        ObjSet(Front(), var::host, id);
        setup = 1;
    }
    Height();

    if (Shown() == "back_0" && playerAttached == 1) {
        image_index = 0;
        animation = "back_1";
        FrontAnimation("front_1");
    }
    // The speed choice further down stops back_1 within 5 frames of its end, and this test picks
    // that up on the next step.
    if (Shown() == "back_1" && image_speed == 0) {
        image_index = 0;
        animation = "back_2";
        FrontAnimation("front_2");
    }
    if (state == 3) {
        if (Wanted() != "back_3") {
            image_index = 0;
            ObjSetB(Front(), bvar::image_index, -2);
        }
        animation = "back_3";
        FrontAnimation("front_3");
        state = 0;
    }
    if (Shown() == "back_3" && playerAttached == 0) {
        image_index = 0;
        animation = "back_0";
        FrontAnimation("front_0");
        state = 0;
    }
    if (Shown() != Wanted()) skeleton_animation_set(animation);

    if (global::pause == 1 || active == 0 || damage > 0) {
        image_speed = 0;
    } else {
        const bool playing = Num(image_index) < Num(image_number) - 5 || Wanted() == "back_2";
        image_speed = playing ? 1 : 0;
    }

    if (damage > 0 || !(active == 1)) SetRestSlot(Slot(), 2);

    // An occupied capsule still opens without power, so this overrides the freeze above. The
    // skeleton takes back_3 on the next step, because the set call has already run.
    if (!(active == 1) && playerAttached == 1) {
        image_speed = 1;
        animation = "back_3";
        if (Num(image_index) >= Num(image_number) - 1 || global::pause == 1) image_speed = 0;
        FrontAnimation("front_3");
    }

    if (damage <= 0 && !(active == 0)) {
        SetRestSlot(Slot(), 0);
        if (Owned(c)) SetRestSlot(Slot(), 1);
    }
    y = clamp(y, Num(upY) - 30, Num(downY));
    // Read last, so a change of power reaches the tests above one step later.
    active = global::energy;
    if (Owned(c)) damage = -1;
}

GAME_EVENT(obj_capsule_back_Draw_0) { draw_self(); }
