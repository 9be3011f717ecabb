// Whole games played as a player plays them, with the mouse and the keys
// only: from the main menu through a new game, the intro and the line-up
// into the base; there the tutorial is followed, the crew is given jobs,
// sent to rest and to eat, and the facilities are repaired through their
// panels, through ten days on fast-forward. The same start left untended
// ends on the game-over screen. The pad's cheat code takes a third game to
// the ship's departure, and the outro unlocks survival.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/PlayedGame.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace PlayedGame_test {

namespace {

using namespace varnholt;
namespace fs = std::filesystem;

using namespace playedgame;

class PlayedGame : public CPlayedGame {};

// The tutorial followed: zoomed in, a task for everyone, the fridge
// repaired; then ten days on fast-forward with the crew fed, rested and
// back at work, and the power plant repaired when it runs dry. Everyone
// lives.
TEST_F(PlayedGame, TendedTheCrewLivesThroughTenDays)
{
    IntoTheBase();
    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    ASSERT_EQ(crew.size(), 3u);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 0);
    Key(vk_w);  // zoom in
    Frames(150);
    EXPECT_EQ(InstanceReal("obj_camera", "zoom"), 2);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1);

    const std::vector<int> jobs = Jobs(crew);
    SetPaused(true);
    static const char* names[] = {"Timberman", "Botanic", "Scout", "Engineer"};
    for (size_t k = 0; k < crew.size(); ++k) {
        ASSERT_TRUE(Order(crew[k], c_work, jobs[k])) << k;
        EXPECT_EQ(Get(crew[k], var::workId), jobs[k]) << k;
        EXPECT_EQ(shownTip, names[jobs[k]]) << "the job icon says what it is";
    }
    SetPaused(false);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1.5);

    Key(vk_control);  // fast-forward
    EXPECT_EQ(InstanceReal("obj_control_panel", "rewind"), 1);
    bool saved = false, fridgeRepaired = false;
    for (int frames = 0; GlobalReal("dayCounter") < 11 && Room() == rm_game && frames < 80000; frames += 40) {
        Frames(40);
        Tend(crew, jobs);
        saved = saved || fs::exists(save / "continue.ini");
        fridgeRepaired = fridgeRepaired || (GlobalReal("dayCounter") == 1 && Of("obj_fridge", var::damage) <= 0);
    }
    ASSERT_EQ(Room(), rm_game);
    EXPECT_EQ(GlobalReal("dayCounter"), 11);
    for (int32_t m : crew) EXPECT_GT(Get(m, var::life), 0) << m;
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 8);
    EXPECT_TRUE(fridgeRepaired) << "on the first day, as the tutorial asked";
    EXPECT_TRUE(saved) << "the nightly save";
}

// A newcomer who does only what the game's own texts say: the tutorial's
// lines as the box shows them, the help's keys, the panels' tooltips and the
// facilities' descriptions. Every order goes through a panel; what is read
// is what the screen shows (the bars under Rest and Eat, the counters, the
// price on a repair button, a broken facility's light).
class Newcomer : public CPlayedGame {
protected:
    std::vector<int32_t> Living()
    {
        std::vector<int32_t> out;
        for (int32_t m : InstanceIds("obj_parent_character"))
            if (Get(m, var::life) > 0) out.push_back(m);
        return out;
    }
    // "Give them a job: timberman, botanic or scout": each of the three to
    // a member whose work row offers it, the job fewest rows offer first.
    std::vector<int> Assign(const std::vector<int32_t>& crew)
    {
        std::vector<std::vector<bool>> offers(crew.size(), std::vector<bool>(3));
        for (size_t k = 0; k < crew.size(); ++k)
            for (int j = 0; j < 3; ++j) offers[k][size_t(j)] = Offered(crew[k], j);
        std::vector<int> order = {0, 1, 2}, jobs(crew.size(), -1);
        auto count = [&](int j) {
            int n = 0;
            for (auto& o : offers) n += o[size_t(j)];
            return n;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count(a) < count(b); });
        for (int j : order)
            for (size_t k = 0; k < crew.size(); ++k)
                if (jobs[k] < 0 && offers[k][size_t(j)]) {
                    jobs[k] = j;
                    break;
                }
        for (size_t k = 0; k < crew.size(); ++k)
            for (int j = 0; j < 3 && jobs[k] < 0; ++j)
                if (offers[k][size_t(j)]) jobs[k] = j;
        return jobs;
    }
    // The tutorial lines read so far: those that stood in the story box;
    // and whether the power-out warning has come up.
    std::vector<bool> read = std::vector<bool>(7, false);
    bool noPower = false;
    void Read()
    {
        const std::string warning = kit::Text(kit::ObjGet(obj_texts, var::notifications, 0).v);
        for (int32_t n : InstanceIds("obj_Notification")) noPower = noPower || kit::Text(kit::ObjGet(n, var::Message).v) == warning;
        if (InstanceReal("obj_story", "showDialog") != 1) return;
        const std::string shown = kit::Text(kit::ObjGet(obj_story, var::text).v);
        for (int k = 0; k < 7; ++k)
            read[size_t(k)] = read[size_t(k)] || shown == kit::Text(kit::ObjGet(obj_texts, var::tutorial, k).v);
    }
    // The job each member was given, or came with.
    std::map<int32_t, double> given;
    double Job(int32_t m)
    {
        if (!given.count(m)) given[m] = Get(m, var::workId);
        return given[m];
    }
    // "Before the bar under Rest or Eat is half empty, choose it", the
    // lower bar first, a meal while the fridge's counter shows food; "at an
    // empty fridge they wait: give them their job again"; "is in danger:
    // rest or eat now"; "repairs are paid with wastes" and "when the power
    // plant stops, repair it".
    void Look()
    {
        std::vector<std::pair<int32_t, double>> orders;
        const double food = Of("obj_fridge", var::amount);
        // Before the rest step is read, only the warning tells.
        const double half = read[5] ? 0.5 : 0.15;
        for (int32_t m : Living()) {
            const double life = Get(m, var::life), hunger = Get(m, var::hunger), work = Get(m, var::workId);
            if (work == 5 && food <= 0 && read[5]) orders.push_back({m, c_work});
            if (work == 4 || work == 5) continue;
            if (hunger < half && food > 0 && (hunger <= life || life >= half)) orders.push_back({m, c_eat});
            else if (life < half) orders.push_back({m, c_rest});
        }
        // Repairs from the fridge's step on; the power plant's from its own
        // step or the power-out warning ("No power: repair the power
        // plant"), whichever comes first.
        std::vector<int32_t> repairs;
        double wastes = Of("obj_wastes", var::amount);
        for (const char* o : {"obj_fridge", "obj_powerplant", "obj_furnance", "obj_heater", "obj_labolatory", "obj_capsule_back", "obj_battery"})
            for (int32_t f : InstanceIds(o))
                if (read[2] && (read[6] || noPower || std::string(o) != "obj_powerplant") && Get(f, var::damage) >= 1 && Get(f, var::repairOn) == 0 &&
                    std::round(wastes) >= Get(f, var::repairPoints)) {
                    wastes -= Get(f, var::repairPoints);
                    repairs.push_back(f);
                }
        if (orders.empty() && repairs.empty()) return;
        SetPaused(true);
        for (int32_t f : repairs) EXPECT_TRUE(Repair(f)) << "repair " << f;
        for (auto [m, what] : orders) EXPECT_TRUE(Order(m, what, int(Job(m)))) << "order " << what << " for " << m;
        SetPaused(false);
    }
};

// Zoomed in with the wheel and a job for each; then on fast-forward, each
// rule taken up once its tutorial line has been in the box: the fridge and
// the other broken facilities repaired as the wastes allow, the crew rested
// and fed by its bars. The power plant stops (its fuel spent or broken
// down) and a repair fills it and starts it again; from day 9 the engineer
// who arrives charges the battery. Everyone is alive on day 11.
TEST_F(Newcomer, WhatTheTextsSayKeepsTheCrewAlivePastDayTen)
{
    IntoTheBase();
    const std::vector<int32_t> crew = Living();
    ASSERT_EQ(crew.size(), 3u);
    for (int k = 0; k < 3; ++k) WheelUp();
    Frames(150);
    EXPECT_EQ(InstanceReal("obj_camera", "zoom"), 2);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1);

    SetPaused(true);
    const std::vector<int> jobs = Assign(crew);
    for (size_t k = 0; k < crew.size(); ++k) {
        ASSERT_GE(jobs[k], 0) << k;
        ASSERT_TRUE(Order(crew[k], c_work, jobs[k])) << k;
        given[crew[k]] = jobs[k];
    }
    SetPaused(false);

    Key(vk_control);
    bool stopped = false, restarted = false, charged = false;
    for (int frames = 0; GlobalReal("dayCounter") < 11 && Room() == rm_game && frames < 80000; frames += 40) {
        for (int k = 0; k < 4; ++k) {
            Frames(10);
            Read();
        }
        stopped = stopped || Of("obj_powerplant", var::damage) >= 1;
        restarted = restarted || (stopped && Of("obj_powerplant", var::damage) <= 0 && Of("obj_powerplant", var::amount) > 90);
        charged = charged || Of("obj_battery", var::amount) > 0;
        Look();
    }
    ASSERT_EQ(Room(), rm_game);
    EXPECT_EQ(GlobalReal("dayCounter"), 11);
    for (int32_t m : crew) EXPECT_GT(Get(m, var::life), 0) << m;
    EXPECT_TRUE(stopped) << "the power plant stopped";
    EXPECT_TRUE(restarted) << "and its repair filled it and started it again";
    EXPECT_TRUE(charged) << "the engineer who came charged the battery";
    // On fast-forward the rest step's box stays up through the hour that
    // would lead on to the power plant's, so that one comes as the warning.
    for (int k : {2, 3, 4, 5}) EXPECT_TRUE(read[size_t(k)]) << "tutorial line " << k << " was shown";
    EXPECT_TRUE(noPower);
}

// The same start left alone: nobody works, the furnace stays cold, and the
// crew dies; the game-over screen comes and the saved game is gone.
TEST_F(PlayedGame, UntendedTheGameEndsOnTheGameOverScreen)
{
    IntoTheBase();
    Key(vk_control);
    bool saved = false;
    for (int frames = 0; Room() == rm_game && frames < 80000; frames += 100) {
        Frames(100);
        saved = saved || fs::exists(save / "continue.ini");
    }
    EXPECT_TRUE(saved) << "the nightly save came before the end";
    ASSERT_EQ(Room(), rm_gameover) << Log();
    EXPECT_LT(GlobalReal("dayCounter"), 11);
    Frames(2);
    EXPECT_FALSE(fs::exists(save / "continue.ini"));

    // Its one button leads to the main menu, which offers no continue.
    const int32_t button = First("obj_button_restart");
    ASSERT_GE(button, 0);
    double x = 0, y = 0;
    ASSERT_TRUE(PointOn(button, GetB(button, bvar::x), GetB(button, bvar::y), 200, x, y));
    Click(int(x), int(y));
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu, 10)) << Log();
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_mainmenu", "continueOn"), 0);
}

// The pad's cheat code, entered twice in the base, moves the game to day
// 19 with the three ship modules gone; each crew member's panel then
// offers the fly-away, the crew walks to the ship, the screen fades to the
// outro, which unlocks survival and ends in the main menu.
TEST_F(PlayedGame, TheCheatCodeLeadsToTheDepartureAndTheOutroUnlocksSurvival)
{
    IntoTheBase();
    Key(vk_w);
    Frames(150);
    // The tool is placed as a developer places it.
    vg::CallBuiltin("instance_create", {0, 0, double(obj_cheatcode)});
    for (int stage = 1; stage <= 2; ++stage) {
        EnterCheatCode();
        Frames(60);
    }
    EXPECT_EQ(InstanceReal("obj_cheatcode", "cheat"), 3);
    EXPECT_EQ(GlobalReal("dayCounter"), 19);
    ASSERT_EQ(InstanceReal("obj_module_end", "on"), 3);
    // The pad's B took the game over to the pad; a click gives it back to
    // the mouse.
    EXPECT_EQ(GlobalReal("controler"), 1);
    Click(960, 100);
    EXPECT_EQ(GlobalReal("controler"), 0);

    const std::vector<int32_t> crew = InstanceIds("obj_parent_character");
    SetPaused(true);
    for (int32_t m : crew) {
        if (Get(m, var::life) <= 0) continue;
        ASSERT_TRUE(OpenPanel(m)) << m;
        const int32_t fly = First("obj_ui_flyaway");
        ASSERT_GE(fly, 0);
        ASSERT_TRUE(PointAt(fly, GetB(fly, bvar::x), GetB(fly, bvar::y)));
        PressAndRelease();
        MouseMove(960, 100);
        Frames(3);
        EXPECT_EQ(Get(m, var::workId), 8) << m;
    }
    SetPaused(false);
    Key(vk_control);
    ASSERT_TRUE(FramesUntilRoom(rm_outro, 20000)) << Log();
    Frames(2);
    EXPECT_FALSE(fs::exists(save / "continue.ini"));
    EXPECT_EQ(vg::IniSection(save / "settings.ini", "settings")["survival"], "1.000000");
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu, 8000)) << Log();
    Frames(3);
    EXPECT_EQ(GlobalReal("survivalOn"), 1);
}

} // namespace

} // namespace PlayedGame_test
