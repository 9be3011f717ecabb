// A crew member's panels on a member of the game room whose fields the test
// sets (the crew's own code opens and acts on them): the icon set and the
// rows it unfolds, the choices written back, the departure set, the refusals
// of rest and eat, learning, killing, and the dead body's panel.
#include <algorithm>
#include <string>
#include <vector>

#include "game/PanelTestKit.h"
#include "game/SaveFiles.h"

namespace CrewPanels_test {

namespace {

using namespace varnholt;

class CrewPanels : public panelkit::CPanelGame {
protected:
    void SetUpCrew()
    {
        NewGame();
        crew = InstanceIds("obj_parent_character");
        ASSERT_GE(crew.size(), 2u);
        member = crew[0];
        for (int32_t m : crew) {
            Set(m, var::life, 1);
            Set(m, var::hunger, 1);
            Set(m, var::mouseOver, 0);
            // Names come from the story table, which this run does not load;
            // the member pointed at shows its name as the tooltip.
            kit::ObjSet(m, var::description, kit::Val("Member").v);
            for (int j = 0; j < 4; ++j) Level(m, j, 0);
        }
        Set(member, var::characterId, 3);
        Set(member, var::glitchTime, 0);
        Set(member, var::workId, 9);
        Set(member, var::lastWorkId, 9);
        Set(member, var::state, 0);
        Set(member, var::restProgress, 0);
        Set(member, var::endPosition, 0);
    }
    static void Level(int32_t m, int job, double v)
    {
        kit::ObjSet(m, var::work, kit::Val(v).v, kit::Index2(job, 1));
    }
    // Opens the member's main panel as the member does and lets it settle.
    void OpenMain()
    {
        Set(member, var::mouseOver, 1);
        PointAtMember();
        main = Create(GetB(member, bvar::x), 2400, obj_ui_main);
        Set(main, var::host, member);
        // The crew member creates its panel inside its Step, so the panel
        // places its icons before its own first spring step. Created between
        // frames, its first Step would come first and lower the icons by 24
        // px; it starts at the end of its spring instead, at its place.
        Set(main, var::time, 0.98);
        Set(member, var::target, main);
        SetGlobal("ui", 1);
        Frames(1);
        // Then on the panel set, which keeps it open while the member
        // walks off about its job.
        PointAt(First("obj_ui_kill"));
    }
    int32_t First(const char* object)
    {
        const std::vector<int32_t> ids = InstanceIds(object);
        return ids.empty() ? 0 : ids[0];
    }
    void PointAt(int32_t id) { Point(GetB(id, bvar::x), GetB(id, bvar::y)); }
    // The pointer on the middle of the member's figure: the member keeps its
    // panel set open only while the pointer is on it or on one of the panels.
    void PointAtMember() { PointAtFigure(member); }
    void PointAtFigure(int32_t m)
    {
        Point(GetB(m, bvar::x), GetB(m, bvar::y) - GetB(m, bvar::sprite_height) / 2);
    }
    void Release()
    {
        Press();
        Frames(2);
    }

    // A game whose text tables are loaded; a member who knows every job at
    // half and another who knows them better, so that both rows offer all
    // four. The member is called "Member".
    void SetUpTooltips(bool pixels)
    {
        NewGame(false, pixels);
        Frames(1);
        crew = InstanceIds("obj_parent_character");
        ASSERT_GE(crew.size(), 2u);
        member = crew[0];
        Set(member, var::life, 0.5);
        Set(member, var::hunger, 0.5);
        kit::ObjSet(member, var::description, kit::Val("Member").v);
        for (int j = 0; j < 4; ++j) {
            Level(member, j, 0.5);
            Level(crew[1], j, 0.75);
        }
    }
    static std::string GuiText(int entry) { return kit::Text(kit::ElementOf(kit::ObjGet(obj_texts, var::gui).v, entry).v); }

    std::vector<int32_t> crew;
    int32_t member = 0, main = 0;
};

// The member opens its panel itself: in the frame the pointer reaches it the
// member creates obj_ui_main in its Step, and the panel's End Step of that
// same frame creates the whole icon set, placed from where the panel was
// made. Pointing away closes the set again in one End Step.
TEST_F(CrewPanels, PointedMemberOpensItsWholeSetInOneFrame)
{
    SetUpCrew();
    // Standing still, facing left, on the ground.
    kit::ObjSetB(member, bvar::direction, kit::Val(180).v);
    Frames(2);
    const double x = GetB(member, bvar::x), y = GetB(member, bvar::y) - GetB(member, bvar::sprite_height) - 50;
    PointAtMember();
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1) << Log();
    const int32_t panel = int32_t(Get(member, var::target));
    EXPECT_EQ(Get(panel, var::host), member);
    EXPECT_EQ(GlobalReal("ui"), 1);
    EXPECT_EQ(GetB(panel, bvar::x), x);
    const struct {
        const char* icon;
        double dx;
    } icons[] = {{"obj_ui_kill", -78}, {"obj_ui_work", 79}, {"obj_ui_rest", 139}, {"obj_ui_eat", 199},
                 {"obj_ui_learn", 259}, {"obj_ui_test", 0}};
    for (const auto& k : icons) {
        SCOPED_TRACE(k.icon);
        ASSERT_EQ(InstanceCount(k.icon), 1);
        const int32_t icon = First(k.icon);
        EXPECT_EQ(GetB(icon, bvar::x), x + k.dx);
        if (std::string(k.icon) != "obj_ui_test") {
            EXPECT_EQ(Get(icon, var::host), member);
        }
    }
    // Held on the set while it springs into place, it stays open.
    PointAt(First("obj_ui_rest"));
    Frames(50);
    EXPECT_EQ(InstanceCount("obj_ui_main"), 1);
    EXPECT_NEAR(GetB(First("obj_ui_rest"), bvar::y), float(y - 75), 0.05);

    Point(0, 0);
    Frames(2);
    EXPECT_EQ(InstanceCount("obj_parent_ui"), 0);
    EXPECT_EQ(GlobalReal("ui"), 0);
    EXPECT_EQ(Get(member, var::target), 0);
    EXPECT_EQ(Log().find("argument is unset"), std::string::npos) << Log();
}

// The frame after the panel appears has its whole set; hovering work unfolds
// the jobs at level 0.25 or more (0.2499 is out), packed from the left; a
// release over one gives the job and closes the set.
TEST_F(CrewPanels, WorkRowOffersJobsFromAQuarterAndARowChoiceClosesTheSet)
{
    SetUpCrew();
    Level(member, 0, 0.25);
    Level(member, 1, 0.2499);
    Level(member, 2, 0.7);
    OpenMain();
    for (const char* icon : {"obj_ui_kill", "obj_ui_work", "obj_ui_rest", "obj_ui_eat", "obj_ui_learn", "obj_ui_test"})
        EXPECT_EQ(InstanceCount(icon), 1) << icon;
    EXPECT_EQ(InstanceCount("obj_ui_flyaway"), 0);
    const double x = GetB(main, bvar::x);
    EXPECT_EQ(GetB(First("obj_ui_kill"), bvar::x), x - 78);
    EXPECT_EQ(GetB(First("obj_ui_learn"), bvar::x), x + 259);
    EXPECT_EQ(GetB(First("obj_ui_work"), bvar::sprite_index), spr_ui_work);

    Frames(50);
    const int32_t work = First("obj_ui_work");
    PointAt(work);
    Frames(2);
    EXPECT_EQ(Get(main, var::choice), 1);
    ASSERT_EQ(InstanceCount("obj_ui_work_timberman") + InstanceCount("obj_ui_work_scout"), 2);
    EXPECT_EQ(GetB(First("obj_ui_work_timberman"), bvar::x), GetB(work, bvar::x));
    EXPECT_EQ(GetB(First("obj_ui_work_scout"), bvar::x), GetB(work, bvar::x) + 60);
    EXPECT_EQ(InstanceCount("obj_ui_work_botanic"), 0);

    const int32_t scout = First("obj_ui_work_scout");
    Frames(10);
    PointAt(scout);
    Frames(1);
    EXPECT_EQ(Get(main, var::choice), 1) << "the row band lies outside the panel body";
    Release();
    EXPECT_EQ(Get(member, var::workId), 2);
    EXPECT_EQ(Get(member, var::state), 1);
    EXPECT_EQ(Get(member, var::idle), 0);
    EXPECT_EQ(InstanceCount("obj_ui_main") + InstanceCount("obj_ui_work") + InstanceCount("obj_ui_work_scout"), 0);
    EXPECT_EQ(GlobalReal("ui"), 0);
    EXPECT_EQ(Get(member, var::target), 0);
}

// With the end module ready only fly-away and kill appear. Flying away sends
// the member to the module with its place in the queue; a second fly-away
// keeps both the place and the assignment to go back to.
TEST_F(CrewPanels, DepartureSetSendsTheMemberAwayOnce)
{
    SetUpCrew();
    SetInstance("obj_module_end", "on", 3);
    SetInstance("obj_module_end", "queue", 1);
    Set(member, var::workId, 2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenMain();
        EXPECT_EQ(InstanceCount("obj_ui_flyaway"), 1);
        EXPECT_EQ(InstanceCount("obj_ui_kill"), 1);
        EXPECT_EQ(InstanceCount("obj_ui_work") + InstanceCount("obj_ui_rest") + InstanceCount("obj_ui_learn"), 0);
        Frames(50);
        PointAt(First("obj_ui_flyaway"));
        Release();
        EXPECT_EQ(Get(member, var::workId), 8);
        EXPECT_EQ(Get(member, var::lastWorkId), 2) << "the job from before the first fly-away";
        EXPECT_EQ(Get(member, var::endPosition), 1) << "its place is kept";
        EXPECT_EQ(InstanceReal("obj_module_end", "queue"), 2) << "the queue grows once";
        EXPECT_EQ(InstanceCount("obj_ui_main") + InstanceCount("obj_ui_dead") + InstanceCount("obj_ui_kill"), 0);
    }
}

// Rest and eat refuse a gauge above 0.95; choosing the assignment the member
// already has keeps the one to go back to.
TEST_F(CrewPanels, RestAndEatRefuseAFullGaugeAndKeepTheAssignmentToGoBackTo)
{
    SetUpCrew();
    struct Case {
        const char* icon;
        int gauge;
        double level, workIdBefore, state;
        double workId, lastWorkId, restProgress;
    } cases[] = {
        {"obj_ui_rest", var::life, 0.96, 2, 0, 2, 9, 0},     // refused
        {"obj_ui_rest", var::life, 0.95, 2, 0, 4, 2, 0},     // taken
        {"obj_ui_rest", var::life, 0.5, 4, 0, 4, 9, 3},      // rest while resting: gets up, keeps 9
        // Eat from the rest place. Whether it gets up from its capsule is
        // not told here: outside a capsule the member's own step rewrites
        // the lying state (12) before the release is read.
        {"obj_ui_eat", var::hunger, 0.5, 4, 12, 5, 9, -1},
        {"obj_ui_eat", var::hunger, 0.5, 5, 0, 5, 9, 0},     // eat while eating keeps 9
        {"obj_ui_eat", var::hunger, 0.96, 0, 0, 0, 9, 0},    // refused
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.icon) + " " + std::to_string(k.level) + " from " + std::to_string(k.workIdBefore));
        // Below full life: a member lying in its capsule at full life gets
        // up by itself.
        Set(member, var::life, 0.9);
        Set(member, var::hunger, 1);
        Set(member, k.gauge, k.level);
        Set(member, var::workId, k.workIdBefore);
        Set(member, var::lastWorkId, 9);
        Set(member, var::state, k.state);
        Set(member, var::restProgress, 0);
        Set(member, var::restCooldown, 0);
        OpenMain();
        Frames(50);
        // The member's own step moves it on from the state set; the panel
        // reads it at the release.
        Set(member, var::state, k.state);
        PointAt(First(k.icon));
        Release();
        EXPECT_EQ(Get(member, var::workId), k.workId);
        EXPECT_EQ(Get(member, var::lastWorkId), k.lastWorkId);
        // Getting up is restProgress 3, which the member, already on the
        // ground, turns at once into its cool-down.
        const bool gotUp = Get(member, var::restProgress) == 3 || Get(member, var::restCooldown) >= 1;
        if (k.restProgress >= 0) {
            EXPECT_EQ(gotUp, k.restProgress == 3);
        }
        // A refused choice leaves the set open; close it as the pointer would.
        Set(member, var::mouseOver, 0);
        Frames(1);
        ASSERT_EQ(InstanceCount("obj_ui_main") + InstanceCount("obj_ui_dead") + InstanceCount("obj_ui_kill"), 0);
    }
}

// The learn row offers the jobs some living member knows at 0.2 or more that
// this member has below 1 (0.999 in, 1 out); a release sends it to learn.
TEST_F(CrewPanels, LearnRowOffersTaughtJobsBelowMastery)
{
    SetUpCrew();
    Level(crew[1], 3, 0.2);
    Level(crew[1], 0, 0.1999);
    Level(member, 1, 1);
    Level(member, 3, 0.999);
    OpenMain();
    for (int j = 0; j < 4; ++j) EXPECT_EQ(GlobalElement("learning", j), j == 1 || j == 3 ? 1 : 0) << j;
    Frames(50);
    PointAt(First("obj_ui_learn"));
    Frames(2);
    EXPECT_EQ(Get(main, var::choice), 4);
    for (const char* row : {"obj_ui_learn_timberman", "obj_ui_learn_botanic", "obj_ui_learn_scout"})
        EXPECT_EQ(InstanceCount(row), 0) << row;
    const int32_t engineer = First("obj_ui_learn_engineer");
    ASSERT_NE(engineer, 0);
    EXPECT_EQ(GetB(engineer, bvar::x), GetB(First("obj_ui_learn"), bvar::x));
    Frames(10);
    PointAt(engineer);
    Release();
    EXPECT_EQ(Get(member, var::workId), 10);
    EXPECT_EQ(Get(member, var::learningId), 3);
    EXPECT_EQ(InstanceCount("obj_ui_main") + InstanceCount("obj_ui_dead") + InstanceCount("obj_ui_kill"), 0);
}

// Killing is refused while the member rests; taken, it starts the death
// (life 0, the second animation), clears the learning flags and leaves the
// waypoint queue to the death sequence, which lowers it once.
TEST_F(CrewPanels, KillStartsTheDeathAndLeavesTheQueueToIt)
{
    SetUpCrew();
    const int32_t waypoint = InstanceIds("obj_waypoint_rest").at(0);
    Set(waypoint, var::queueId, 7);
    Set(waypoint, var::queue, 2);
    Set(member, var::queueId, 7);
    SetGlobalArray("learning", {1, 1, 1, 1});
    OpenMain();
    Frames(50);
    PointAt(First("obj_ui_kill"));
    Set(member, var::restProgress, 0.5);
    Release();
    EXPECT_EQ(Get(member, var::life), 1) << "refused while resting";
    EXPECT_EQ(InstanceCount("obj_ui_main"), 1);

    Set(member, var::restProgress, 0);
    Release();
    EXPECT_EQ(Get(member, var::life), 0);
    EXPECT_EQ(Get(member, var::deathAnimation), 2);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(GlobalElement("learning", j), 0) << j;
    EXPECT_EQ(Get(waypoint, var::queue), 2) << "the death sequence lowers it, not the icon";
    EXPECT_EQ(InstanceCount("obj_ui_main") + InstanceCount("obj_ui_dead") + InstanceCount("obj_ui_kill"), 0);
}

// A dead body's panel: burying puts a grave at 15500 - 400 × the burial
// count with the member's name, eating marks the body for the fridge; each
// earns its achievement once, written to "achievments.ini".
TEST_F(CrewPanels, BuryAndEatTheBodyEarnTheirAchievementsOnce)
{
    SetUpCrew();
    SetGlobal("graveCount", 0);
    SetGlobalElement("achievment", 7, 0);
    SetGlobalElement("achievment", 6, 0);
    ASSERT_GE(crew.size(), 3u);
    const int32_t bodies[] = {crew[0], crew[1], crew[2]};
    const char* names[] = {"Brek", "Halun", "Ove"};
    for (int k = 0; k < 3; ++k) {
        Set(bodies[k], var::life, 0);
        kit::ObjSet(bodies[k], var::description, kit::Val(names[k]).v);
    }
    // A body's panel is for a body in its last pose: the death before it
    // takes down any panel on the member.
    auto lying = [&](int32_t body) {
        const std::string pose = kit::Text(kit::ObjGet(body, var::animation).v);
        return pose.size() > 5 && pose.compare(pose.size() - 5, 5, "_perm") == 0;
    };
    auto allLying = [&] { return lying(bodies[0]) && lying(bodies[1]) && lying(bodies[2]); };
    for (int n = 0; n < 1200 && !allLying(); ++n) Frames(1);
    ASSERT_TRUE(allLying());
    auto openDead = [&](int32_t body) {
        Set(body, var::mouseOver, 1);
        const int32_t dead = Create(GetB(body, bvar::x), 2500, obj_ui_dead);
        Set(dead, var::host, body);
        Set(dead, var::time, 0.98);
        Set(body, var::target, dead);
        SetGlobal("ui", 1);
        // The pointer inside the panel's box, which keeps the body's panel
        // open; a fallen body's own figure is low and small.
        Point(GetB(dead, bvar::x), GetB(dead, bvar::y) + 50);
        Frames(1);
        EXPECT_EQ(InstanceCount("obj_ui_dead_burry"), 1);
        EXPECT_EQ(InstanceCount("obj_ui_dead_eat"), 1);
        Frames(50);
        EXPECT_EQ(InstanceCount("obj_ui_dead"), 1);
    };
    const int choices = Started(snd_people_choice);
    openDead(bodies[0]);
    PointAt(First("obj_ui_dead_burry"));
    Release();
    EXPECT_FALSE(Exists(bodies[0])) << "buried, the body is gone";
    EXPECT_EQ(GlobalReal("graveCount"), 1);
    EXPECT_EQ(Started(snd_people_choice), choices + 2);
    EXPECT_EQ(InstanceCount("obj_ui_main") + InstanceCount("obj_ui_dead") + InstanceCount("obj_ui_kill"), 0);
    bool placed = false;
    for (int32_t grave : InstanceIds("obj_grave"))
        if (GetB(grave, bvar::x) == 15100) {
            placed = true;
            EXPECT_EQ(kit::Text(kit::ObjGet(grave, var::description).v), "Brek");
            EXPECT_GE(GetB(grave, bvar::y), 2510);
            EXPECT_LE(GetB(grave, bvar::y), 2610);
        }
    EXPECT_TRUE(placed);

    openDead(bodies[1]);
    PointAt(First("obj_ui_dead_eat"));
    Release();
    EXPECT_FALSE(Exists(bodies[1])) << "eaten, the body is gone";
    EXPECT_EQ(GlobalReal("graveCount"), 1);
    const auto ini = vg::IniSection(save / "achievments.ini", "achievments");
    EXPECT_EQ(ini.count("7"), 1u);
    EXPECT_EQ(ini.count("6"), 1u);
    EXPECT_EQ(GlobalElement("achievment", 7), 1);
    EXPECT_EQ(GlobalElement("achievment", 6), 1);

    // The next burial lies 400 px further left, under its own name, and
    // the grave is a facility of its own: pointed at, it opens its panel.
    openDead(bodies[2]);
    PointAt(First("obj_ui_dead_burry"));
    Release();
    EXPECT_EQ(GlobalReal("graveCount"), 2);
    int32_t second = 0;
    for (int32_t grave : InstanceIds("obj_grave"))
        if (GetB(grave, bvar::x) == 14700) second = grave;
    ASSERT_NE(second, 0);
    EXPECT_EQ(kit::Text(kit::ObjGet(second, var::description).v), "Ove");
    // Just below its origin lies inside each of the three pictures.
    Point(GetB(second, bvar::x), GetB(second, bvar::y) + 20);
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_active_ui"), 1);
    EXPECT_EQ(Get(First("obj_active_ui"), var::host), second);
}

// Every panel rises into place on the damped spring 1 + 2^(-10t)·sin((t -
// 0.075)·2π / 0.3), t up by 0.02 a step: 23.859 px low after the first step,
// 11.119 px high at the seventh, at rest from the fiftieth; its x is its own.
TEST_F(CrewPanels, PanelsSpringIntoPlace)
{
    SetUpCrew();
    struct Spring {
        double t, value;
    };
    for (const Spring& k : {Spring{0, 0}, Spring{0.1, 1.25}, Spring{0.3, 0.875}, Spring{1, 1.0004882820066996}})
        EXPECT_NEAR(Script("jfx_spring", {k.t, 0.3, 10}), k.value, 1e-6) << k.t;
    const int32_t panel = Create(700, 500, obj_ui_test);
    Frames(1);
    EXPECT_NEAR(GetB(panel, bvar::y), 523.859, 0.001);
    kit::ObjSetB(panel, bvar::x, kit::Val(640).v);
    Frames(6);
    EXPECT_NEAR(GetB(panel, bvar::y), 488.881, 0.001);
    EXPECT_EQ(GetB(panel, bvar::x), 640);
    Frames(43);
    EXPECT_NEAR(GetB(panel, bvar::y), 499.985, 0.001);
    Frames(5);
    EXPECT_NEAR(GetB(panel, bvar::y), 499.985, 0.001);
}

// Each icon of a member's panels names itself while pointed at, and the
// member its name: the icons of the work and learn rows step before the
// crew, whose name must not cover theirs, and the kill icon before the
// strip it lies on, whose own text is "empty".
TEST_F(CrewPanels, EveryIconNamesItselfWhilePointedAt)
{
    SetUpTooltips(false);
    PointAtMember();
    Frames(2);
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1);
    EXPECT_EQ(GlobalText("tooltip"), "Member");
    Frames(50);

    const struct {
        const char* unfold;  // the icon that unfolds the row, if any
        const char* icon;
        int entry;
    } icons[] = {{nullptr, "obj_ui_kill", 6},
                 {nullptr, "obj_ui_work", 2},
                 {nullptr, "obj_ui_rest", 3},
                 {nullptr, "obj_ui_eat", 4},
                 {nullptr, "obj_ui_learn", 5},
                 {"obj_ui_work", "obj_ui_work_timberman", 7},
                 {"obj_ui_work", "obj_ui_work_botanic", 8},
                 {"obj_ui_work", "obj_ui_work_scout", 9},
                 {"obj_ui_work", "obj_ui_work_engineer", 10},
                 {"obj_ui_learn", "obj_ui_learn_timberman", 11},
                 {"obj_ui_learn", "obj_ui_learn_botanic", 12},
                 {"obj_ui_learn", "obj_ui_learn_scout", 13},
                 {"obj_ui_learn", "obj_ui_learn_engineer", 14}};
    for (const auto& k : icons) {
        SCOPED_TRACE(k.icon);
        if (k.unfold) {
            PointAt(First(k.unfold));
            Frames(2);
        }
        const int32_t icon = First(k.icon);
        ASSERT_NE(icon, 0);
        PointAt(icon);
        Frames(2);
        EXPECT_EQ(GlobalText("tooltip"), GuiText(k.entry));
        EXPECT_EQ(Get(member, var::mouseOver), 1) << "the set stays open";
    }
    EXPECT_EQ(GuiText(7), "Timberman") << "the game's English table";
}

// What the box at the bottom shows follows the text pointed at: its dark
// bar is as wide as the text and its margins, the longest icon text's far
// wider than the member's name.
TEST_F(CrewPanels, TheTooltipBoxGrowsWithThePointedText)
{
    SetUpTooltips(true);
    auto barWidth = [&]() {
        Frames(1);
        const std::vector<uint32_t> screen = Screen();
        const int y = 992;
        int left = 960, right = 960;
        auto bar = [&](int x) { return (screen[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF) == 0x1A161B; };
        if (!bar(960)) return 0;
        while (left > 0 && bar(left - 1)) --left;
        while (right < 1919 && bar(right + 1)) ++right;
        return right - left + 1;
    };
    PointAtMember();
    Frames(60);  // the room's fade-in and the panel's spring
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1);
    const int nameBar = barWidth();
    EXPECT_EQ(GlobalText("tooltip"), "Member");
    PointAt(First("obj_ui_learn"));
    Frames(2);
    PointAt(First("obj_ui_learn_timberman"));
    const int learnBar = barWidth();
    EXPECT_EQ(GlobalText("tooltip"), GuiText(11));
    EXPECT_GT(nameBar, 60);
    EXPECT_GT(learnBar, nameBar + 60);
}

} // namespace

} // namespace CrewPanels_test
