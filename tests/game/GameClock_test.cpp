// A game in progress as the game room runs it: the first frame of a new
// game, the day clock rolling into the next day, the forecast rolling an
// hour before dawn, the weather of a survival game and the wind over long
// frames.
#include <algorithm>
#include <array>
#include <string>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace GameClock_test {

namespace {

class VarnholtGameRoom : public vg::CVarnholtGame {
protected:
    // From the main menu into rm_game with the given mode and crew.
    void NewGame(double survival, std::array<double, 3> team = {1, 3, 4}, bool pixels = false)
    {
        vg::GameOptions o;
        o.pixels = pixels;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", survival);
        SetGlobalArray("team", {team[0], team[1], team[2]});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
    }
    double Temp(int i) { return InstanceElement("obj_game_control", "temp", i); }
    int Started(int sound)
    {
        const std::vector<int>& s = SoundsStarted();
        return int(std::count(s.begin(), s.end(), sound));
    }
};

TEST_F(VarnholtGameRoom, NewNormalGameStartsAtEightWithItsForecastAndCrew)
{
    NewGame(0);
    EXPECT_NEAR(GlobalReal("time"), 8, 0.001);
    EXPECT_EQ(GlobalReal("dayCounter"), 1);
    EXPECT_EQ(GlobalReal("day"), 1);
    const double t = GlobalReal("temperature");
    EXPECT_EQ(t, Temp(0));
    EXPECT_GE(t, -21);
    EXPECT_LE(t, -19);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_GE(Temp(i), Temp(i - 1) - 2) << i;
        EXPECT_LE(Temp(i), Temp(i - 1) + 1) << i;
    }
    EXPECT_GE(Temp(3), -68);
    EXPECT_LE(Temp(3), -66);
    EXPECT_GE(Temp(4), -22);
    EXPECT_LE(Temp(4), -18);
    EXPECT_EQ(InstanceReal("obj_game_control", "weather"), 0);
    EXPECT_EQ(GlobalReal("wind"), 3);

    // team 1, 3, 4: in that order at x 6300, 7000, 6700, all at y 2770.
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    const double slot[] = {1, 3, 4}, x[] = {6300, 7000, 6700};
    const int sprite[] = {varnholt::spr_halun, varnholt::spr_brek, varnholt::spr_nyra};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(kit::Num(kit::ObjGet(crew[k], varnholt::var::characterId).v), slot[k]);
        EXPECT_EQ(kit::Num(kit::ObjGetB(crew[k], varnholt::bvar::x).v), x[k]);
        EXPECT_EQ(kit::Num(kit::ObjGetB(crew[k], varnholt::bvar::y).v), 2770);
        EXPECT_EQ(kit::Num(kit::ObjGetB(crew[k], varnholt::bvar::sprite_index).v), sprite[k]);
        // The engineer row keeps 0 outside a survival game.
        EXPECT_EQ(kit::Num(kit::ObjGet(crew[k], varnholt::var::work, kit::Index2(3, 0)).v), 0);
    }
    EXPECT_EQ(kit::Num(kit::ObjGet(crew[0], varnholt::var::work, kit::Index2(2, 1)).v), 0.25);
}

TEST_F(VarnholtGameRoom, SurvivalGameAppliesWindInItsFirstFrame)
{
    NewGame(1, {2, 6, 5});
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_game_control", "weather"), 1);
    EXPECT_EQ(GlobalReal("wind"), 4);
    EXPECT_EQ(InstanceReal("obj_Weather", "targetVelocityX"), -16);
    EXPECT_GE(GlobalReal("temperature"), -52);
    EXPECT_LE(GlobalReal("temperature"), -48);
    EXPECT_GE(Temp(4), -56);
    EXPECT_LE(Temp(4), -52);
    // Slot 2 in a survival game has the engineer's 0.8 / 0.8.
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    EXPECT_EQ(kit::Num(kit::ObjGet(crew[0], varnholt::var::work, kit::Index2(3, 0)).v), 0.8);
    EXPECT_EQ(kit::Num(kit::ObjGet(crew[0], varnholt::var::work, kit::Index2(3, 1)).v), 0.8);
    EXPECT_EQ(kit::Num(kit::ObjGet(crew[1], varnholt::var::work, kit::Index2(3, 0)).v), 0);
}

// With the panel's rate the clock runs an hour in 1,000 frames: the night
// sound on the hour-21 tick, one frame of dayChange at midnight, and the
// forecast rolled on the hour-6 tick of day 2. The clock is moved to just
// before each of these moments (a whole day is 16,000 frames).
TEST_F(VarnholtGameRoom, TheClockRollsIntoDayTwoAndTheForecastAnHourBeforeDawn)
{
    NewGame(0);
    SetInstance("obj_game_control", "secondsRatio", 0.01);
    std::array<double, 5> before{};
    for (int i = 0; i < 5; ++i) before[size_t(i)] = Temp(i);
    auto jumpTo = [&](double time) {
        SetGlobal("time", time);
        SetInstance("obj_game_control", "tempTime", time);
    };

    jumpTo(20.45);
    int frames = 0;
    while (Started(varnholt::snd_night) == 0 && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 50, 2) << "the hour-21 tick comes as time passes 20.5";
    EXPECT_EQ(GlobalReal("timeChange"), 1);
    EXPECT_EQ(GlobalReal("day"), 0);

    jumpTo(23.95);
    int dayChanges = 0;
    frames = 0;
    while (GlobalReal("dayCounter") < 2 && frames < 100) {
        Frames(1);
        ++frames;
        if (GlobalReal("dayChange") == 1) ++dayChanges;
    }
    EXPECT_NEAR(frames, 51, 2);
    EXPECT_EQ(dayChanges, 1);
    EXPECT_EQ(GlobalReal("time"), 0);
    Frames(1);
    EXPECT_EQ(GlobalReal("dayChange"), 0);
    EXPECT_EQ(Started(varnholt::snd_night), 1);

    // Up to just before the hour-6 tick nothing rolls; on it every day
    // moves forward and the new last day lies within -72 .. -21.
    jumpTo(5.45);
    Frames(40);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Temp(i), before[size_t(i)]) << i;
    frames = 0;
    while (GlobalReal("timeChange") != 1 && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(GlobalReal("time"), 5.5, 0.002);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Temp(i), before[size_t(i + 1)]) << i;
    EXPECT_GE(Temp(4), std::max(-72.0, before[4] - 4));
    EXPECT_LE(Temp(4), std::min(-21.0, before[4] + 2));
}

// The wind moves by real time: a 0.5 s frame from rest towards -45 steps
// 3·dt and then pulls 0.3·dt of the rest; a 4 s frame lands on the target
// and never passes it.
TEST_F(VarnholtGameRoom, WindOverLongFramesApproachesItsTargetWithoutPassingIt)
{
    NewGame(0, {1, 3, 4}, ShotsWanted());
    for (double seconds : {0.5, 4.0}) {
        SCOPED_TRACE(seconds);
        SetInstance("obj_Weather", "velocityX", 0);
        SetInstance("obj_Weather", "targetVelocityX", -45);
        FrameLasting(int64_t(seconds * 1000000));
        const double dt = GlobalReal("deltaTime") / 60;
        ASSERT_NEAR(dt, seconds, 0.001);
        const double stepped = -std::min(45.0, 3 * dt), k = std::min(0.3 * dt, 1.0);
        const double expected = stepped * (1 - k) - 45 * k;
        EXPECT_NEAR(InstanceReal("obj_Weather", "velocityX"), expected, 1e-9);
        EXPECT_GE(InstanceReal("obj_Weather", "velocityX"), -45);
    }
    EXPECT_NEAR(InstanceReal("obj_Weather", "velocityX"), -45, 1e-9);

    // Clear weather, then a blizzard: fog, snow and the blizzard layer over
    // the room.
    SetInstance("obj_game_control", "weather", 0);
    Frames(40);
    Shot("gm2_game_weather0.png");
    SetInstance("obj_game_control", "weather", 3);
    Frames(40);
    EXPECT_EQ(InstanceReal("obj_Weather", "blizzard"), 0.8);
    EXPECT_EQ(InstanceReal("obj_Fog", "blizzardAlfa"), 0.8);
    Shot("gm2_game_weather3.png");
}

// The weather controller's scripts on the controller of a running game.
TEST_F(VarnholtGameRoom, WeatherScriptsStepBoundNoiseAndSetTheWind)
{
    NewGame(0);
    struct Case {
        double current, target, step, expected;
    };
    for (const Case& k : {Case{0, 10, 3, 3}, Case{0, -10, 3, -3}, Case{9, 10, 3, 10}, Case{4, 4, 0, 4}})
        EXPECT_EQ(Script("interpolate_towards", {k.current, k.target, k.step}), k.expected) << k.current << " " << k.target;
    EXPECT_NEAR(Script("sin_noise", {0}), 0.5747, 0.00005);

    // set_wind takes noise and blizzard from the wind held before the call.
    SetInstance("obj_Weather", "velocityX", 0);
    SetInstance("obj_Weather", "velocityY", 0);
    Script("set_wind", {2000, -3});
    EXPECT_EQ(InstanceReal("obj_Weather", "velocityX"), 1000);
    EXPECT_EQ(InstanceReal("obj_Weather", "targetVelocityY"), -3);
    EXPECT_EQ(InstanceReal("obj_Weather", "noiseX"), 2.5);
    EXPECT_EQ(InstanceReal("obj_Weather", "blizzard"), 0);
    Script("set_wind", {0, 0});
    EXPECT_EQ(InstanceReal("obj_Weather", "targetVelocityX"), 0);
    EXPECT_EQ(InstanceReal("obj_Weather", "noiseX"), 10);
    EXPECT_EQ(InstanceReal("obj_Weather", "blizzard"), 1);
}

} // namespace

} // namespace GameClock_test
