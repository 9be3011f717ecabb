// obj_capsule_back: a rest capsule. Rises when free, sinks when taken,
// plays the closing, closed and opening animations of its back half, and
// keeps the rest waypoint's table of capsule places current.
#include "scripts/facility.h"

using namespace kit;
using namespace facility;

namespace {

std::string Current(Ctx& c) { return kit::Text(c.Call(fn::skeleton_animation_get)); }
std::string Wanted(Ctx& c) { return kit::Text(c.V(var::animation)); }
int32_t Front(Ctx& c) { return int32_t(V(c, var::tempInst)); }
void FrontAnimation(Ctx& c, const char* name) { ObjSet(Front(c), var::animation, Val(name).v); }
void Animation(Ctx& c, const char* name) { c.Set(var::animation, Val(name).v); }

int32_t Slot(Ctx& c) { return int32_t(V(c, var::capsuleId)); }
// The rest waypoint's table of places; until the waypoint has made it the
// capsules neither read nor mark it.
bool HasRestSlots()
{
    const Val table = ObjGet(obj_waypoint_rest, var::restSlots);
    return RValue_Kind(&table.v) == VALUE_ARRAY;
}
Val RestSlot(int32_t n) { return HasRestSlots() ? ObjGet(obj_waypoint_rest, var::restSlots, n) : Val(); }
void SetRestSlot(int32_t n, double v)
{
    if (HasRestSlots()) ObjSet(obj_waypoint_rest, var::restSlots, Val(v).v, n);
}

// Step 6: a free capsule rises, a taken one sinks.
void Height(Ctx& c)
{
    if (!(Eq(c.V(var::playerAttached), 0) && Eq(c.G(var::pause), 0) && Le(c.V(var::damage), 0) &&
          !Eq(c.V(var::active), 0) && Exists(c, obj_parent_character)))
        return;
    const double r = Of(obj_parent_character, var::pathSpeed) * 3 * Of(obj_game_control, var::secondsRatio);
    for (int n : {1, 2}) {
        if (!Eq(c.V(var::capsuleId), n)) continue;
        const Val y = c.B(bvar::y);
        if (Eq(RestSlot(n).v, 0) && Gt(y.v, V(c, var::upY))) PutB(c, bvar::y, Num(y.v) - r);
        else if (Eq(RestSlot(n).v, 1) && Le(y.v, V(c, var::downY))) PutB(c, bvar::y, Num(y.v) + r);
    }
}

// Whether any crew member's rest place is this capsule.
bool Owned(Ctx& c)
{
    const Val mine(c.V(var::capsuleId));
    bool owned = false;
    for (With w(c, obj_parent_character); w.Valid(); w.Next())
        if (Same(c.V(var::restPosition), mine.v)) owned = true;
    return owned;
}

} // namespace

GAME_EVENT(obj_capsule_back_Create_0)
{
    c.Inherited();
    const std::pair<int, double> start[] = {{var::heat, 1}, {var::active, 1}, {var::level, 0}, {var::upgradable, 0},
                                            {var::repairPoints, 8}, {var::upgradePoints, 3}};
    for (auto [slot, value] : start) SetV(c, slot, value);
    c.Set(var::description, Text(var::description, 9).v);
    SetV(c, var::capsuleId, 1);
    Animation(c, "back_0");
    const std::pair<int, double> rest[] = {{var::setup, 0}, {var::offsetY, -50},       {var::capsuleX, 8120},
                                           {var::upY, 2480}, {var::downY, 2550},       {var::playerAttached, 0},
                                           {var::state, 0},  {var::tempInst, 0}};
    for (auto [slot, value] : rest) SetV(c, slot, value);
    PutB(c, bvar::y, 2630);
    c.Call(fn::skeleton_animation_mix, {"back_1", "back_2", 0.8});
    c.Call(fn::skeleton_animation_mix, {"back_2", "back_3", 0.8});
}

GAME_EVENT(obj_capsule_back_Step_0)
{
    SetV(c, var::varnholt, -0.1);
    c.Inherited();
    if (Current(c) != Wanted(c)) PutB(c, bvar::image_index, 0);
    SetV(c, var::stat1, V(c, var::heat) * 100);

    if (Eq(c.V(var::setup), 0)) {
        PutB(c, bvar::x, V(c, var::capsuleX) + V(c, var::capsuleId) * Of(obj_waypoint_rest, var::capsuleSpace));
        c.Set(var::tempInst, Val(c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_capsule_front})).v);
        ObjSet(Front(c), var::host, c.B(bvar::id).v);
        SetV(c, var::setup, 1);
    }
    Height(c);

    if (Current(c) == "back_0" && Eq(c.V(var::playerAttached), 1)) {
        PutB(c, bvar::image_index, 0);
        Animation(c, "back_1");
        FrontAnimation(c, "front_1");
    }
    if (Current(c) == "back_1" && Eq(c.B(bvar::image_speed).v, 0)) {
        PutB(c, bvar::image_index, 0);
        Animation(c, "back_2");
        FrontAnimation(c, "front_2");
    }
    if (Eq(c.V(var::state), 3)) {
        if (Wanted(c) != "back_3") {
            PutB(c, bvar::image_index, 0);
            ObjSetB(Front(c), bvar::image_index, Val(-2).v);
        }
        Animation(c, "back_3");
        FrontAnimation(c, "front_3");
        SetV(c, var::state, 0);
    }
    if (Current(c) == "back_3" && Eq(c.V(var::playerAttached), 0)) {
        PutB(c, bvar::image_index, 0);
        Animation(c, "back_0");
        FrontAnimation(c, "front_0");
        SetV(c, var::state, 0);
    }
    if (Current(c) != Wanted(c)) c.Call(fn::skeleton_animation_set, {Val(c.V(var::animation))});

    if (Eq(c.G(var::pause), 1) || Eq(c.V(var::active), 0) || Gt(c.V(var::damage), 0)) {
        PutB(c, bvar::image_speed, 0);
    } else {
        const bool playing = GetB(c, bvar::image_index) < GetB(c, bvar::image_number) - 5 || Wanted(c) == "back_2";
        PutB(c, bvar::image_speed, playing ? 1 : 0);
    }

    if (Gt(c.V(var::damage), 0) || !Eq(c.V(var::active), 1)) SetRestSlot(Slot(c), 2);

    if (!Eq(c.V(var::active), 1) && Eq(c.V(var::playerAttached), 1)) {
        PutB(c, bvar::image_speed, 1);
        Animation(c, "back_3");
        if (GetB(c, bvar::image_index) >= GetB(c, bvar::image_number) - 1 || Eq(c.G(var::pause), 1))
            PutB(c, bvar::image_speed, 0);
        FrontAnimation(c, "front_3");
    }

    if (Le(c.V(var::damage), 0) && !Eq(c.V(var::active), 0)) {
        SetRestSlot(Slot(c), 0);
        if (Owned(c)) SetRestSlot(Slot(c), 1);
    }
    c.SetB(bvar::y, Val(c.Call(fn::clamp, {c.B(bvar::y), V(c, var::upY) - 30, V(c, var::downY)})).v);
    c.Set(var::active, c.G(var::energy));
    if (Owned(c)) SetV(c, var::damage, -1);
}

GAME_EVENT(obj_capsule_back_Draw_0) { c.Call(fn::draw_self); }
