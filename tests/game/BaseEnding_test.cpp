// The weather station, the rest capsules, the ship modules and the ending,
// the graves and the camcorders as a game meets them.
#include <cmath>
#include <string>
#include <vector>

#include "game/BaseGame.h"
#include "game/SaveFiles.h"

namespace BaseEnding_test {

namespace {

using basegame::CallBuiltin;
using namespace varnholt;

class BaseEnding : public basegame::CBaseGame {
protected:
    void CrewAndRestPlaces()
    {
        Put("obj_parent_character", "pathSpeed", 65);
        Put("obj_waypoint_rest", "capsuleSpace", 190);
        kit::Val slots;
        for (int n : {0, 1, 2}) kit::SetElement(slots.v, n, kit::Val(0).v);
        kit::ObjSet(obj_waypoint_rest, var::restSlots, slots.v);
    }
    double RestSlot(int n) { return InstanceElement("obj_waypoint_rest", "restSlots", n); }
    double Builtin(int32_t id, int b) { return kit::Num(kit::ObjGetB(id, b).v); }
    double Var(int32_t id, int slot) { return kit::Num(kit::ObjGet(id, slot).v); }
};

// The icon by temperature (the clock paused, so the temperature holds),
// the frost warning once at -60 and its end above; the AI lamp on day 16
// in the hour rounding to 14: 90 steps, then the light and the monolith's
// start, once.
TEST_F(BaseEnding, WeatherStationReadsTheColdAndLightsTheLampOnItsDay)
{
    NewGame();
    SetGlobal("pause", 1);
    struct Case {
        double temperature, icon;
    };
    for (const Case& k : {Case{-10, 1}, Case{-29.5, 1}, Case{-30, 2}, Case{-59, 2}, Case{-60, 3}, Case{-75, 3}}) {
        SetGlobal("temperature", k.temperature);
        Frames(1);
        EXPECT_EQ(Of("obj_weatherstation", "weatherIcon"), k.icon) << k.temperature;
    }
    EXPECT_EQ(PostedCount(4), 1) << "raised once at -60 and kept at -75";
    EXPECT_EQ(Alive(4), 1);
    SetGlobal("temperature", -59);
    Frames(1);
    EXPECT_EQ(Alive(4), 0);
    EXPECT_EQ(Of("obj_weatherstation", "notification"), 0);
    // Without power it reads nothing.
    Put("obj_powerplant", "damage", 1);
    Frames(3);
    EXPECT_EQ(Of("obj_weatherstation", "weatherIcon"), 0);
    Put("obj_powerplant", "damage", 0);
    SetGlobal("pause", 0);

    CallBuiltin("instance_create", {0, 0, double(obj_background)});
    Put("obj_story", "eventTime", 14);
    SetGlobal("dayCounter", 15);
    SetGlobal("time", 13.7);
    SetInstance("obj_game_control", "tempTime", 13.7);
    Frames(5);
    EXPECT_EQ(Of("obj_weatherstation", "aiFrame"), 0) << "not on day 15";
    SetGlobal("dayCounter", 16);
    Frames(89);
    EXPECT_EQ(Of("obj_weatherstation", "aiFrame"), 44.5);
    EXPECT_EQ(InstanceCount("obj_light_ai"), 0);
    Frames(1);
    EXPECT_EQ(Of("obj_weatherstation", "aiFrame"), 45);
    ASSERT_EQ(InstanceCount("obj_light_ai"), 1);
    EXPECT_EQ(InstanceBuiltin("obj_light_ai", "x"), 16577 - 3);
    EXPECT_EQ(InstanceBuiltin("obj_light_ai", "y"), 2643);
    EXPECT_EQ(Of("obj_background", "lightState"), 1);
    Frames(20);
    EXPECT_EQ(InstanceCount("obj_light_ai"), 1);
}

// The capsules' first frame puts them at their places with front halves;
// free ones rise 195 × secondsRatio a step to 2480 while a crew member
// exists; broken or unpowered marks their place out of order; a taken one
// sinks and counts as intact.
TEST_F(BaseEnding, CapsulesTakeTheirPlacesRiseWhenFreeAndMarkTheirState)
{
    NewGame();
    // The first step again, now that the rest waypoint holds its spacing.
    for (int32_t front : InstanceIds("obj_capsule_front")) CallBuiltin("instance_destroy", {double(front)});
    CrewAndRestPlaces();
    Put("obj_capsule_back", "setup", 0);
    for (int32_t id : InstanceIds("obj_capsule_back")) kit::ObjSetB(id, bvar::y, kit::Val(2630).v);
    Frames(1);
    const std::vector<int32_t> backs = InstanceIds("obj_capsule_back");
    ASSERT_EQ(backs.size(), 2u);
    ASSERT_EQ(InstanceCount("obj_capsule_front"), 2);
    for (int32_t id : backs) {
        const double n = Var(id, var::capsuleId);
        EXPECT_EQ(Builtin(id, bvar::x), n == 1 ? 8310 : 8500);
        EXPECT_EQ(Builtin(id, bvar::y), 2550);
        const int32_t front = int32_t(Var(id, var::tempInst));
        EXPECT_EQ(Var(front, var::host), id);
        EXPECT_EQ(Builtin(front, bvar::x), Builtin(id, bvar::x));
        EXPECT_EQ(Builtin(front, bvar::y), 2550);
    }
    Frames(1);
    for (int32_t id : backs) EXPECT_NEAR(Builtin(id, bvar::y), 2550 - 1.95, 1e-3);
    Frames(40);
    for (int32_t id : backs) {
        EXPECT_LE(Builtin(id, bvar::y), 2480);
        EXPECT_GT(Builtin(id, bvar::y), 2480 - 1.95);
    }

    // Broken: out of order. Unpowered: both out of order.
    const int32_t first = backs[0];
    const int n1 = int(Var(first, var::capsuleId));
    kit::ObjSet(first, var::damage, kit::Val(1).v);
    Frames(1);
    EXPECT_EQ(RestSlot(n1), 2);
    EXPECT_EQ(RestSlot(3 - n1), 0);
    kit::ObjSet(first, var::damage, kit::Val(0).v);
    Put("obj_powerplant", "damage", 1);
    Frames(3);
    EXPECT_EQ(RestSlot(1), 2);
    EXPECT_EQ(RestSlot(2), 2);
    Put("obj_powerplant", "damage", 0);
    Frames(3);
    EXPECT_EQ(RestSlot(1), 0);
    EXPECT_EQ(RestSlot(2), 0);

    // Taken by a crew member: marked 1, sinks, and holds damage at -1.
    // (A member keeps a capsule only while resting: workId 4.)
    kit::ObjSet(InstanceIds("obj_parent_character")[0], var::workId, kit::Val(4).v);
    kit::ObjSet(InstanceIds("obj_parent_character")[0], var::restPosition, kit::Val(n1).v);
    kit::ObjSet(first, var::damage, kit::Val(1).v);
    Frames(1);
    EXPECT_EQ(Var(first, var::damage), -1);
    const double y = Builtin(first, bvar::y);
    Frames(2);
    EXPECT_EQ(RestSlot(n1), 1);
    EXPECT_NEAR(Builtin(first, bvar::y), y + 1.95, 1e-3);
}

// A repaired module waits 30 drawn frames, rises 2.2 px and fades 0.01 a
// frame and then counts once; at 3 the end module shows frame 1, posts one
// notification, takes every member's life into lifeEnd, unlocks 14 while
// nobody living is afflicted and 13 once someone is, and when every living
// member has arrived fades out to the outro.
TEST_F(BaseEnding, RepairedModulesLeaveAndTheShipTakesTheCrewAway)
{
    NewGame();
    const int32_t module = InstanceIds("obj_module1")[0];
    const double y0 = Builtin(module, bvar::y);
    kit::ObjSet(module, var::damage, kit::Val(-0.0001).v);
    Frames(29);
    EXPECT_EQ(Builtin(module, bvar::y), y0);
    Frames(1);
    EXPECT_NEAR(Builtin(module, bvar::y), y0 - 2.2, 1e-3);
    EXPECT_NEAR(Builtin(module, bvar::image_alpha), 0.99, 1e-6);
    Frames(98);
    EXPECT_EQ(InstanceCount("obj_module1"), 1);
    EXPECT_EQ(Of("obj_module_end", "on"), 0);
    Frames(3);
    EXPECT_EQ(InstanceCount("obj_module1"), 0);
    EXPECT_EQ(Of("obj_module_end", "on"), 1);
    Frames(3);
    EXPECT_EQ(Of("obj_module_end", "on"), 1) << "counted once";

    // The other two leave; the crew: two living, one dead.
    for (const char* m : {"obj_module2", "obj_module3"}) Put(m, "damage", 0);
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    const double life[] = {0.8, 0.5, 0};
    for (size_t k = 0; k < 3; ++k) {
        kit::ObjSet(crew[k], var::life, kit::Val(life[k]).v);
        kit::ObjSet(crew[k], var::varnholt, kit::Val(0).v);
        kit::ObjSet(crew[k], var::varnholtLevel, kit::Val(1).v);
    }
    Frames(131);
    ASSERT_EQ(Of("obj_module_end", "on"), 3);
    EXPECT_EQ(InstanceBuiltin("obj_module_end", "image_index"), 1);
    EXPECT_EQ(Of("obj_module_end", "instances"), 2);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Var(crew[k], var::lifeEnd), life[k]) << k;
    EXPECT_EQ(Alive(9), 1);
    EXPECT_EQ(GlobalElement("achievment", 14), 1);
    EXPECT_EQ(GlobalElement("achievment", 13), 0);
    EXPECT_EQ(std::stod(vg::IniSection(save / "achievments.ini", "achievments")["14"]), 1);

    // Later steps leave lifeEnd; an afflicted living member brings 13.
    kit::ObjSet(crew[0], var::life, kit::Val(0.7).v);
    kit::ObjSet(crew[1], var::varnholt, kit::Val(1).v);
    Frames(2);
    EXPECT_EQ(Var(crew[0], var::lifeEnd), 0.8);
    EXPECT_EQ(GlobalElement("achievment", 13), 1);
    EXPECT_EQ(std::stod(vg::IniSection(save / "achievments.ini", "achievments")["13"]), 1);
    EXPECT_EQ(PostedCount(9), 1);

    // One arrived of two: nothing; both: the fade, then the outro.
    Put("obj_control_panel", "fadeOut", 0);
    Put("obj_module_end", "endGame", 1);
    Frames(5);
    EXPECT_EQ(Of("obj_control_panel", "fadeOut"), 0);
    Put("obj_module_end", "endGame", 2);
    Frames(10);
    EXPECT_NEAR(Of("obj_control_panel", "fadeOut"), 0.1, 1e-9);
    ASSERT_TRUE(FramesUntilRoom(rm_outro, 100));
}

// A survival game has no ship, an empty wastes store and camcorders that
// always show frame 1; a story game's camcorders show 0 until the ground
// shakes.
TEST_F(BaseEnding, SurvivalHasNoShipAndCamcordersFollowShakesAndMode)
{
    NewGame(1);
    for (const char* m : {"obj_module1", "obj_module2", "obj_module3", "obj_module_end"})
        EXPECT_EQ(InstanceCount(m), 0) << m;
    EXPECT_EQ(Of("obj_wastes", "amount"), 0);
    Frames(1);
    for (int32_t id : InstanceIds("obj_camcorder")) EXPECT_EQ(Builtin(id, bvar::image_index), 1);
    SetGlobal("survival", 0);
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_camcorder"), 5);
    for (int32_t id : InstanceIds("obj_camcorder")) EXPECT_EQ(Builtin(id, bvar::image_index), 0);
    CallBuiltin("instance_create", {0, 0, double(obj_monolithshake)});
    int ones = 0;
    for (int f = 0; f < 6; ++f) {
        Frames(1);
        for (int32_t id : InstanceIds("obj_camcorder")) ones += Builtin(id, bvar::image_index) == 1;
    }
    EXPECT_GT(ones, 10) << "frame 1 five times in six while the ground shakes";
    CallBuiltin("instance_create", {0, 0, double(obj_light_scanner)});
    for (const int32_t shake : InstanceIds("obj_monolithshake")) CallBuiltin("instance_destroy", {double(shake)});
    Frames(1);
    for (int32_t id : InstanceIds("obj_camcorder")) EXPECT_EQ(Builtin(id, bvar::image_index), 1);

    // A grave as the bury action makes it: "empty" until named, one of the
    // three pictures, never broken.
    const double grave = CallBuiltin("instance_create", {15100, 2560, double(obj_grave)});
    EXPECT_EQ(kit::Text(kit::ObjGet(int32_t(grave), var::description).v), "empty");
    const double sprite = Builtin(int32_t(grave), bvar::sprite_index);
    EXPECT_TRUE(sprite == spr_grave1 || sprite == spr_grave2 || sprite == spr_grave3) << sprite;
    EXPECT_EQ(Var(int32_t(grave), var::damagable), 0);
}

} // namespace

} // namespace BaseEnding_test
