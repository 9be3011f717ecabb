// Power and stores as a game meets them: the plant burning its fuel and
// breaking dry behind its curtain, the battery draining, the base without
// power, the fridge spoiling, the laboratory's culture withering and the
// wastes store's cap.
#include <cmath>
#include <string>
#include <vector>

#include "game/BaseGame.h"

namespace BasePower_test {

namespace {

using basegame::CallBuiltin;
using namespace varnholt;

class BasePower : public basegame::CBaseGame {
protected:
    // What the crew and the rest waypoint would hold: a walking speed, the
    // capsules' spacing and two free places.
    void CrewAndRestPlaces()
    {
        Put("obj_parent_character", "pathSpeed", 65);
        Put("obj_waypoint_rest", "capsuleSpace", 190);
        kit::Val slots;
        for (int n : {0, 1, 2}) kit::SetElement(slots.v, n, kit::Val(0).v);
        kit::ObjSet(obj_waypoint_rest, var::restSlots, slots.v);
    }
    double RestSlot(int n) { return InstanceElement("obj_waypoint_rest", "restSlots", n); }
    double Curtain() { return Of("obj_middlegorund_back", "powershieldY"); }
};

// Difficulty 2 with both capsules raised and empty: 100/24 an hour, dry
// and broken on the 24th tick without counting as a breakdown; the curtain
// drops 5 a step to about 2170; the battery then drains 100/72 an hour;
// with both out the base is unpowered, one notification stays and every
// powered facility goes inactive; power back, the curtain rises 0.5 a step
// to 2103.
TEST_F(BasePower, PlantRunsDryAndTheBatteryCarriesTheBaseUntilItIsEmpty)
{
    NewGame(0, false, 2);
    CrewAndRestPlaces();
    CallBuiltin("instance_create", {0, 0, double(obj_middlegorund_back)});
    Put("obj_middlegorund_back", "powershieldY", 2107);
    Frames(40);
    EXPECT_EQ(Of("obj_powerplant", "capsuleSafe"), 2);
    EXPECT_EQ(Of("obj_powerplant", "damagable"), 1);
    EXPECT_EQ(Of("obj_powerplant", "active"), 1);
    EXPECT_EQ(Curtain(), 2103) << "a running plant raises it to 2103";
    EXPECT_EQ(GlobalReal("energy"), 1);

    Put("obj_battery", "amount", 20);
    for (int h = 1; h <= 23; ++h) {
        HourTick();
        ASSERT_NEAR(Of("obj_powerplant", "amount"), 100 - h * 100.0 / 24, 1e-9) << h;
        ASSERT_EQ(Of("obj_powerplant", "damage"), 0) << h;
    }
    EXPECT_EQ(Of("obj_battery", "amount"), 20) << "no drain while the plant runs";
    const int switches = Started(snd_battery_switch);
    HourTick();
    EXPECT_EQ(Of("obj_powerplant", "damage"), 1);
    EXPECT_EQ(Of("obj_powerplant", "shield"), 1);
    EXPECT_EQ(Started(snd_battery_switch), switches + 1);
    EXPECT_EQ(GlobalReal("damage"), 0) << "running dry is not a breakdown";
    EXPECT_EQ(Curtain(), 2108);
    Frames(1);
    EXPECT_EQ(Of("obj_powerplant", "active"), 0);
    EXPECT_EQ(GlobalReal("energy"), 1) << "the battery carries the base";
    Frames(20);
    EXPECT_EQ(Curtain(), 2173);

    for (int h = 1; h <= 14; ++h) {
        HourTick();
        ASSERT_NEAR(Of("obj_battery", "amount"), 20 - h * 100.0 / 72, 1e-9) << h;
    }
    EXPECT_EQ(GlobalReal("energy"), 1);
    HourTick();
    EXPECT_EQ(Of("obj_battery", "amount"), 0);
    Frames(2);
    EXPECT_EQ(GlobalReal("energy"), 0);
    EXPECT_EQ(Alive(8), 1);
    for (const char* f : {"obj_fridge", "obj_labolatory", "obj_weatherstation", "obj_capsule_back"})
        EXPECT_EQ(Of(f, "active"), 0) << f;
    EXPECT_EQ(RestSlot(1), 2);
    EXPECT_EQ(RestSlot(2), 2);
    Frames(10);
    EXPECT_EQ(PostedCount(8), 1);

    // Repaired and refuelled.
    Put("obj_powerplant", "damage", 0);
    Put("obj_powerplant", "amount", 100);
    Frames(2);
    EXPECT_EQ(GlobalReal("energy"), 1);
    EXPECT_EQ(Alive(8), 0);
    EXPECT_EQ(Of("obj_battery", "notification"), 0);
    Frames(135);
    EXPECT_EQ(Curtain(), 2104.5);
    Frames(5);
    EXPECT_EQ(Curtain(), 2103);
}

// A new game's stores; spoiling, withering and the caps of the stores.
TEST_F(BasePower, StoresSpoilWitherAndKeepWithinTheirCaps)
{
    NewGame();
    EXPECT_EQ(Of("obj_fridge", "damage"), 1);
    EXPECT_EQ(Of("obj_fridge", "amount"), 0);
    EXPECT_EQ(Of("obj_wastes", "amount"), 8);

    // Broken, repaired, broken and unpowered: one portion an hour at most.
    Put("obj_fridge", "amount", 10);
    HourTick();
    EXPECT_EQ(Of("obj_fridge", "amount"), 9);
    Put("obj_fridge", "damage", 0);
    HourTick();
    EXPECT_EQ(Of("obj_fridge", "amount"), 9);
    Put("obj_fridge", "damage", 1);
    Put("obj_powerplant", "damage", 1);
    Put("obj_battery", "amount", 0);
    Frames(3);
    ASSERT_EQ(GlobalReal("energy"), 0);
    HourTick();
    EXPECT_EQ(Of("obj_fridge", "amount"), 8);
    // A stored body: 100 portions, cut to the level's 20.
    Put("obj_fridge", "amount", 108);
    Put("obj_fridge", "blood", 40);
    Frames(1);
    EXPECT_EQ(Of("obj_fridge", "amount"), 20);
    EXPECT_NEAR(Of("obj_fridge", "blood"), 39.975, 1e-9);

    // Wastes: a delivery past the cap and a price below 0.
    Put("obj_wastes", "amount", 31);
    Frames(1);
    EXPECT_EQ(Of("obj_wastes", "amount"), 20);
    EXPECT_EQ(Of("obj_wastes", "stat1"), 20);
    Put("obj_wastes", "amount", -3);
    Frames(1);
    EXPECT_EQ(Of("obj_wastes", "amount"), 0);

    // The laboratory, still unpowered, withers from 9 to 0 in 1800 frames.
    Put("obj_labolatory", "foodLevel", 9);
    Frames(900);
    EXPECT_NEAR(Of("obj_labolatory", "foodLevel"), 4.5, 0.006);
    Frames(900);
    EXPECT_NEAR(Of("obj_labolatory", "foodLevel"), 0, 0.006);
    Frames(2);
    EXPECT_EQ(Of("obj_labolatory", "foodLevel"), 0);

    // Powered again: working means damage at or below 0, as a repair that
    // ends a little below 0 leaves it; a repair in progress still withers.
    Put("obj_powerplant", "damage", 0);
    Frames(2);
    ASSERT_EQ(GlobalReal("energy"), 1);
    for (const auto& [damage, withers] : {std::pair{-0.0004, false}, {0.0, false}, {0.5, true}}) {
        SCOPED_TRACE(damage);
        Put("obj_labolatory", "damage", damage);
        Put("obj_labolatory", "foodLevel", 5);
        Frames(10);
        // (the control bar sets secondsRatio from the frame's measured time)
        if (withers) EXPECT_NEAR(Of("obj_labolatory", "foodLevel"), 4.95, 1e-4);
        else EXPECT_EQ(Of("obj_labolatory", "foodLevel"), 5);
    }
}

} // namespace

} // namespace BasePower_test
