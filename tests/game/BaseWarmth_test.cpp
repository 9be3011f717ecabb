// The base's warmth and the facility life cycle as a game meets them: the
// furnace, heaters and heat layers with wood and without, the hourly burn,
// the cold notification, breakdowns by the hourly roll and by affliction,
// repairs, upgrades and the sound emitters.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/BaseGame.h"

namespace BaseWarmth_test {

namespace {

using basegame::CallBuiltin;
using namespace varnholt;

// Emitters as the game sees them, without an audio device: ids handed out
// and taken back.
std::set<int>& LiveEmitters()
{
    static std::set<int> live;
    return live;
}
void EmitterCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    static int next = 0;
    LiveEmitters().insert(++next);
    RValue_SetReal(result, next);
}
void EmitterFree(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc > 0) LiveEmitters().erase(int(kit::Num(args[0])));
}
void EmitterExists(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RValue_SetReal(result, argc > 0 && LiveEmitters().count(int(kit::Num(args[0]))) ? 1 : 0);
}
void EmitterIgnored(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

class BaseWarmth : public basegame::CBaseGame {
protected:
    std::vector<double> Heat(const std::string& object)
    {
        std::vector<double> out;
        for (int32_t id : InstanceIds(object)) out.push_back(kit::Num(kit::ObjGet(id, var::heat).v));
        return out;
    }
    std::vector<double> Alpha(const std::string& object)
    {
        std::vector<double> out;
        for (int32_t id : InstanceIds(object)) out.push_back(kit::Num(kit::ObjGetB(id, bvar::image_alpha).v));
        return out;
    }
};

// With wood the furnace, the four heaters and the four layers are warm in
// the same frame (they step in that order); each tick burns 0.75; the tick
// that burns the last wood puts everything out at once, and once the
// tutorial is past step 3 one lasting notification comes, until it burns
// again.
TEST_F(BaseWarmth, WoodWarmsTheBaseAndItsLastLogPutsTheFireOut)
{
    NewGame();
    ASSERT_EQ(InstanceCount("obj_heater"), 4);
    ASSERT_EQ(InstanceCount("obj_heat_layer"), 4);
    // The layers lie at y 2375 with their rooms' sprites; two heaters stand.
    const int sprites[] = {spr_heatlayer_1, spr_heatlayer_2, spr_heatlayer_3, spr_heatlayer_4};
    const std::vector<int32_t> layers = InstanceIds("obj_heat_layer");
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(kit::Num(kit::ObjGetB(layers[k], bvar::y).v), 2375) << k;
        EXPECT_EQ(kit::Num(kit::ObjGetB(layers[k], bvar::sprite_index).v), sprites[k]) << k;
    }
    const std::vector<int32_t> heaters = InstanceIds("obj_heater");
    const int heaterSprites[] = {spr_heater1, spr_heater2, spr_heater1, spr_heater2};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(kit::Num(kit::ObjGetB(heaters[k], bvar::sprite_index).v), heaterSprites[k]) << k;

    // Cold from the start: no wood.
    Frames(2);
    EXPECT_EQ(Of("obj_furnance", "heat"), 0);
    EXPECT_EQ(Heat("obj_heat_layer"), std::vector<double>(4, 0));

    Put("obj_wood", "amount", 10);
    Frames(1);
    EXPECT_EQ(Of("obj_furnance", "heat"), 1);
    EXPECT_EQ(Heat("obj_heater"), std::vector<double>(4, 1));
    EXPECT_EQ(Heat("obj_heat_layer"), std::vector<double>(4, 1));

    HourTick();
    EXPECT_NEAR(Of("obj_wood", "amount"), 9.25, 1e-9);
    EXPECT_EQ(Of("obj_wood", "imageNumber"), 0.5);
    HourTick();
    EXPECT_NEAR(Of("obj_wood", "amount"), 8.5, 1e-9);

    // The tutorial has passed step 3: the next cold spell is announced.
    Put("obj_story", "tutorialIndex", 4);
    Put("obj_wood", "amount", 0.5);
    HourTick();
    EXPECT_EQ(Of("obj_furnance", "heat"), 0) << "out in the frame that burns the last wood";
    EXPECT_EQ(Heat("obj_heater"), std::vector<double>(4, 0));
    EXPECT_EQ(Of("obj_wood", "amount"), 0) << "clamped by the pile's own step";
    EXPECT_EQ(Alive(3), 1);
    Frames(5);
    EXPECT_EQ(PostedCount(3), 1) << "posted once per cold spell";

    Put("obj_wood", "amount", 5);
    Frames(1);
    EXPECT_EQ(Of("obj_furnance", "heat"), 1);
    EXPECT_EQ(Of("obj_furnance", "notification"), 0);
    EXPECT_EQ(Alive(3), 0);
}

// A cold layer's overlay fades in to 1 in 200 drawn frames at normal speed
// and out again while its heater is warm; it stops at the ends.
TEST_F(BaseWarmth, ColdOverlayFadesInOverTwoHundredFramesAndOutWhenWarm)
{
    NewGame();
    Frames(100);
    for (double a : Alpha("obj_heat_layer")) EXPECT_NEAR(a, 0.5, 0.006);
    Frames(101);
    for (double a : Alpha("obj_heat_layer")) {
        EXPECT_GE(a, 1);
        EXPECT_LT(a, 1.006);
    }
    Frames(20);
    for (double a : Alpha("obj_heat_layer")) EXPECT_LT(a, 1.006) << "stops once it reaches 1";

    Put("obj_wood", "amount", 20);
    Frames(60);
    for (double a : Alpha("obj_heat_layer")) EXPECT_NEAR(a, 0.7, 0.012);
    Frames(200);
    for (double a : Alpha("obj_heat_layer")) EXPECT_LE(a, 0);
}

// The hourly roll breaks nothing before day 15 without a quake, and breaks
// with a quake's odds; the affliction breaks a facility once, paused or
// not, and not again while it is broken.
TEST_F(BaseWarmth, BreakdownsComeByTheHourlyRollAndByAffliction)
{
    NewGame();
    Put("obj_wood", "amount", 100);
    Put("obj_wood", "level", 10);
    SetGlobal("dayCounter", 14);
    for (int h = 0; h < 120; ++h) HourTick();
    EXPECT_EQ(GlobalReal("damage"), 0);
    EXPECT_EQ(Of("obj_furnance", "damage"), 0);
    EXPECT_LE(Of("obj_furnance", "damageCooldown"), -100) << "counts down while working";

    // A monolith quake's 9 + 2 in 91 for each heater and the furnace: over
    // forty rolls something breaks, and only while under five are broken.
    SetGlobal("dayCounter", 25);
    for (int h = 0; h < 40 && GlobalReal("damage") == 0; ++h) {
        for (int32_t id : Facilities()) kit::ObjSet(id, var::earthquakeDamage, kit::Val(9).v);
        HourTick();
    }
    EXPECT_GE(GlobalReal("damage"), 1);
    EXPECT_GE(Started(snd_damage), 1);

    // The affliction at its cap while paused: one breakdown, not one a frame.
    const int32_t heater = InstanceIds("obj_heater")[0];
    kit::ObjSet(heater, var::damage, kit::Val(0).v);
    kit::ObjSet(heater, var::damageCooldown, kit::Val(-1).v);
    const double broken = GlobalReal("damage");
    const int damages = Started(snd_damage);
    SetGlobal("pause", 1);
    kit::ObjSet(heater, var::varnholt, kit::Val(2).v);
    Frames(30);
    EXPECT_EQ(kit::Num(kit::ObjGet(heater, var::damage).v), 1);
    EXPECT_EQ(GlobalReal("damage"), broken + 1);
    EXPECT_EQ(Started(snd_damage), damages + 1);
    EXPECT_EQ(kit::Num(kit::ObjGet(heater, var::varnholt).v), 2) << "no decay while paused";
    EXPECT_EQ(kit::Num(kit::ObjGet(heater, var::glitchOn).v), 0) << "the glitch waits for the game to run";
    SetGlobal("pause", 0);
}

// A broken furnace under repair at normal speed: 2400 frames, the repair
// sound once, then 18 hours of immunity; the wood pile's upgrade from 2 to
// 4 takes 1600 frames and raises its capacity.
TEST_F(BaseWarmth, RepairTakesItsTimeAndUpgradeRaisesTheLevel)
{
    NewGame();
    Put("obj_wood", "amount", 10);
    Put("obj_furnance", "damage", 1);
    SetGlobal("damage", 1);
    Put("obj_furnance", "repairOn", 1);
    Put("obj_wood", "upgradeOn", 1);
    Frames(1);
    EXPECT_EQ(Of("obj_furnance", "heat"), 0);
    Frames(1597);
    EXPECT_EQ(Of("obj_wood", "level"), 2);
    Frames(4);
    EXPECT_EQ(Of("obj_wood", "level"), 4);
    EXPECT_EQ(Of("obj_wood", "upgradeOn"), 0);
    EXPECT_EQ(Of("obj_wood", "repairPoints"), 1);
    EXPECT_EQ(Started(snd_upgrade_done), 1);
    Put("obj_wood", "amount", 50);
    Frames(1);
    EXPECT_EQ(Of("obj_wood", "amount"), 40);

    Frames(2395 - 1603);
    EXPECT_GT(Of("obj_furnance", "damage"), 0);
    EXPECT_EQ(Started(snd_repair_done), 0);
    Frames(10);
    EXPECT_LT(Of("obj_furnance", "damage"), 1e-9);
    EXPECT_EQ(Of("obj_furnance", "repairOn"), 0);
    EXPECT_EQ(Of("obj_furnance", "heat"), 1);
    EXPECT_EQ(Of("obj_furnance", "damageCooldown"), 18);
    Frames(5);
    EXPECT_EQ(Started(snd_repair_done), 1);

    // Immune while the cooldown lasts, even to a quake's odds.
    SetGlobal("dayCounter", 25);
    SetGlobal("damage", 0);
    for (int h = 0; h < 18; ++h) {
        Put("obj_furnance", "earthquakeDamage", 90);
        HourTick();
        EXPECT_LT(Of("obj_furnance", "damage"), 1e-9) << "hour " << h;
    }
    // Past it, the roll is back: a quake's odds (90 in 91 each hour, the
    // roll of 0 sparing it) break it within a few hours. The other
    // facilities roll too (one in 91 an hour each at day 25) and no roll
    // breaks anything while five are broken, so their count is kept at
    // zero: only the furnace's own roll is checked.
    for (int h = 0; h < 5 && Of("obj_furnance", "damage") < 1; ++h) {
        SetGlobal("damage", 0);
        Put("obj_furnance", "earthquakeDamage", 90);
        HourTick();
    }
    EXPECT_EQ(Of("obj_furnance", "damage"), 1) << "the cooldown has run out";
}

// The emitters of every facility are released when the game room is left
// for the outro, and none is left behind by a second release.
TEST_F(BaseWarmth, FacilityEmittersAreFreedWhenTheRoomIsLeft)
{
    LiveEmitters().clear();
    vg::GameOptions o;
    o.builtins = {{"audio_emitter_create", &EmitterCreate},     {"audio_emitter_free", &EmitterFree},
                  {"audio_emitter_exists", &EmitterExists},     {"audio_emitter_position", &EmitterIgnored},
                  {"audio_emitter_falloff", &EmitterIgnored},   {"audio_play_sound_on", &EmitterIgnored}};
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);
    GotoRoom(rm_game);
    ASSERT_EQ(Room(), rm_game);
    const size_t facilities = Facilities().size();
    EXPECT_EQ(LiveEmitters().size(), 2 * facilities);

    // A module that leaves frees its own two.
    Put("obj_module1", "damage", 0);
    Frames(131);
    ASSERT_EQ(InstanceCount("obj_module1"), 0);
    EXPECT_EQ(LiveEmitters().size(), 2 * facilities - 2);

    // The ship is ready and the one living member has arrived: the room is
    // left for the outro and every facility's emitters go with it.
    Put("obj_module_end", "on", 3);
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    for (int32_t id : crew) kit::ObjSet(id, var::life, kit::Val(id == crew[0] ? 1 : 0).v);
    Put("obj_module_end", "endGame", 1);
    Put("obj_control_panel", "fadeOut", 0.995);
    Frames(2);
    EXPECT_EQ(Room(), rm_outro);
    EXPECT_TRUE(LiveEmitters().empty()) << LiveEmitters().size();
}

} // namespace

} // namespace BaseWarmth_test
