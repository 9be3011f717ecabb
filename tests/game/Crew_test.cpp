// The crew at work in the game room: queues at the waypoints, the trees and
// wastelands, the hour's wear and death, meals and learning, the capsules,
// the engineer, the pointer's panels, the drawing of a member, and the
// game-over trail. Facilities and panels are stood in by their bare
// instances, their fields set by the test.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

namespace Crew_test {

namespace {

using namespace varnholt;

struct Played {
    double emitter, sound;
};
std::vector<Played> s_onEmitter;
struct Gain {
    double sound, gain;
};
std::vector<Gain> s_gains;
std::vector<std::string> s_notices;
std::vector<double> s_freed;

// Emitters numbered by the test, so that the one freed can be told.
double s_emitters = 0;
void NewEmitter(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 500 + s_emitters++); }

void RecordEmitterFree(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 1) s_freed.push_back(kit::Num(args[0]));
    RValue_SetReal(r, 0);
}

void RecordPlayOn(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 2) s_onEmitter.push_back({kit::Num(args[0]), kit::Num(args[1])});
    RValue_SetReal(r, 1);
}

void RecordGain(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 2) s_gains.push_back({kit::Num(args[0]), kit::Num(args[1])});
    RValue_SetReal(r, 0);
}

// Stands in for the notification panel's script (icon, text, time limit):
// remembers the text and icon and hands back a made-up id.
RValue* StandInNotification(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args)
{
    if (argc >= 2) s_notices.push_back(kit::Text(*args[1]) + "|" + std::to_string(int(kit::Num(*args[0]))));
    RValue_SetReal(result, 900000 + double(s_notices.size()));
    return result;
}

class VarnholtCrew : public vg::CVarnholtGame {
protected:
    void SetUp() override
    {
        vg::CVarnholtGame::SetUp();
        // The game's own script, put back after each test: a test that
        // starts no game, or two, must leave it as it found it.
        m_notification = kit::Link_CodeRow(scr::show_notification)->script;
        s_onEmitter.clear();
        s_gains.clear();
        s_notices.clear();
        s_freed.clear();
    }
    void TearDown() override
    {
        kit::Link_RegisterScript(scr::show_notification, m_notification);
        vg::CVarnholtGame::TearDown();
    }

    // A new story game in the game room with the given team, at a fixed
    // game speed; every member idles at first.
    void NewGame(std::vector<double> team = {1, 3, 4}, double survival = 0, bool pixels = false)
    {
        kit::Link_RegisterScript(scr::show_notification, &StandInNotification);
        vg::GameOptions o;
        o.pixels = pixels;
        o.builtins = {{"audio_play_sound_on", &RecordPlayOn},
                      {"audio_sound_gain", &RecordGain},
                      {"audio_emitter_create", &NewEmitter},
                      {"audio_emitter_free", &RecordEmitterFree}};
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", survival);
        SetGlobalArray("team", team);
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        crew = InstanceIds("obj_parent_character");
        ASSERT_EQ(crew.size(), team.size());
        // Names come from the story table, which this run does not load.
        for (size_t k = 0; k < crew.size(); ++k) kit::ObjSet(crew[k], var::description, kit::Val("M" + std::to_string(k)).v);
        // The story's list of the living, as the story object keeps it.
        for (int k = 0; k <= 8; ++k) kit::ObjSet(obj_story, var::characterList, kit::Val(1).v, k);
        SetInstance("obj_game_control", "secondsRatio", 0.01);
        // No hour passes unless the test asks for one.
        SetGlobal("time", 10.2);
        SetInstance("obj_game_control", "tempTime", 10.2);
    }

    double Get(int32_t id, int slot, int32_t index = ARRAY_INDEX_NONE) { return kit::Num(kit::ObjGet(id, slot, index).v); }
    std::string Text(int32_t id, int slot) { return kit::Text(kit::ObjGet(id, slot).v); }
    void Put(int32_t id, int slot, double v, int32_t index = ARRAY_INDEX_NONE) { kit::ObjSet(id, slot, kit::Val(v).v, index); }
    double GetB(int32_t id, int bvar) { return kit::Num(kit::ObjGetB(id, bvar).v); }
    void PutB(int32_t id, int bvar, double v) { kit::ObjSetB(id, bvar, kit::Val(v).v); }
    double Work(int32_t id, int row, int column) { return Get(id, var::work, kit::Index2(row, column)); }
    void PutWork(int32_t id, int row, int column, double v) { Put(id, var::work, v, kit::Index2(row, column)); }
    // Places a member on the ground at x and gives it a job, as the panels do.
    void Send(int32_t id, double job, double x)
    {
        PutB(id, bvar::x, x);
        PutB(id, bvar::y, 2770);
        Put(id, var::lastWorkId, Get(id, var::workId));
        Put(id, var::workId, job);
    }
    // The instances of an object by their x, left to right.
    std::vector<int32_t> ByX(const std::string& object)
    {
        std::vector<int32_t> ids = InstanceIds(object);
        std::sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) { return GetB(a, bvar::x) < GetB(b, bvar::x); });
        return ids;
    }
    // The game's speed is the control panel's, set every step: a hundredth
    // of the frame's length in sixtieths of a second. A fast game is a long
    // frame.
    void FramesAtRatio(double ratio, int n)
    {
        for (int k = 0; k < n; ++k) FrameLasting(int64_t(std::llround(ratio / 0.01 * 1e6 / 60)));
    }
    // The speed of the last frame, as the crew stepped with it (the panel
    // steps before the crew).
    double Ratio() { return InstanceReal("obj_game_control", "secondsRatio"); }
    // The next frame is the hour's tick.
    void HourTick()
    {
        const double time = GlobalReal("time");
        SetInstance("obj_game_control", "tempTime", time - 1);
        Frames(1);
        ASSERT_EQ(GlobalReal("timeChange"), 1);
    }
    int Started(int sound)
    {
        const std::vector<int>& s = SoundsStarted();
        return int(std::count(s.begin(), s.end(), sound));
    }
    int OnEmitter(double sound)
    {
        return int(std::count_if(s_onEmitter.begin(), s_onEmitter.end(), [&](const Played& e) { return e.sound == sound; }));
    }
    // Warnings raised for the member of that name (the text goes on with
    // the table's words).
    int Notices(const std::string& name)
    {
        return int(std::count_if(s_notices.begin(), s_notices.end(),
                                 [&](const std::string& n) { return n.rfind(name, 0) == 0; }));
    }
    // True once the crew sprites carry their skeleton with its animations.
    bool Rigged(int32_t id) { return GetB(id, bvar::image_number) > 952; }

    std::vector<int32_t> crew;
    // The game's own notification script in place of the stand-in.
    void RealNotifications() { kit::Link_RegisterScript(scr::show_notification, m_notification); }

private:
    ScriptEntryFunction m_notification = nullptr;
};

// The waypoints as the game room places them: seven trees on one line with
// their sprites, four wastelands, the rest capsules' bookkeeping, and the
// codes of every kind.
TEST_F(VarnholtCrew, GameRoomPlacesTheWaypointsWithTheirCodesAndStock)
{
    NewGame();
    const std::vector<int32_t> trees = ByX("obj_waypoint_forest");
    ASSERT_EQ(trees.size(), 7u);
    const double treeX[] = {-300, 1815, 2300, 2604, 3175, 3959, 4506};
    const int treeSprite[] = {spr_tree5, spr_tree6, spr_tree4, spr_tree1, spr_tree3, spr_tree5, spr_tree2};
    for (size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(GetB(trees[k], bvar::x), treeX[k]);
        EXPECT_EQ(GetB(trees[k], bvar::y), 2689);
        EXPECT_EQ(GetB(trees[k], bvar::sprite_index), treeSprite[k]);
        EXPECT_EQ(Get(trees[k], var::queueId), 1);
        EXPECT_EQ(GetB(trees[k], bvar::image_index), 0);
    }
    const std::vector<int32_t> lands = ByX("obj_waypoint_wasteland");
    ASSERT_EQ(lands.size(), 4u);
    const double hard = GlobalReal("difficulty") == 2 ? 0.5 : 0.25;
    const double rate[] = {0.5, hard, 0.25, 0.25}, amount[] = {5, 5, 5, 500000};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Get(lands[k], var::downloadRate), rate[k]);
        EXPECT_EQ(Get(lands[k], var::amount), amount[k]);
        EXPECT_EQ(Get(lands[k], var::queueId), 4);
    }
    EXPECT_EQ(GetB(lands[3], bvar::sprite_index), spr_waypoint_wastes3);

    const struct {
        const char* object;
        double code, x;
    } kinds[] = {{"obj_waypoint_porch", 0, 7777},      {"obj_waypoint_learn", 2, 8937},
                 {"obj_waypoint_wastehouse", 3, 10908}, {"obj_waypoint_greenhouse1", 5, 10341},
                 {"obj_waypoint_greenhouse2", 6, 10013}, {"obj_waypoint_rest", 7, 8606},
                 {"obj_waypoint_food", 8, 9683},        {"obj_waypoint_castaway", 9, 7324},
                 {"obj_waypoint_powerplant", 10, 12284}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.object);
        EXPECT_EQ(InstanceCount(k.object), 1);
        EXPECT_EQ(InstanceReal(k.object, "queueId"), k.code);
        EXPECT_EQ(InstanceBuiltin(k.object, "x"), k.x);
    }
    EXPECT_EQ(InstanceReal("obj_waypoint_rest", "capsuleSpace"), 190);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(InstanceElement("obj_waypoint_rest", "restSlots", i), 0) << i;

    // A felled stage: the tree takes the stroke in its next Step; one left of
    // the room stays on its first picture.
    Put(trees[6], var::chopOn, 1);
    Put(trees[0], var::chopOn, 1);
    Frames(1);
    EXPECT_EQ(Get(trees[6], var::chopOn), 2);
    EXPECT_EQ(GetB(trees[6], bvar::image_index), 1);
    EXPECT_EQ(GetB(trees[0], bvar::image_index), 0);
    // An exhausted wasteland is parked beyond the room in its Draw.
    Put(lands[1], var::amount, 0);
    Frames(1);
    EXPECT_EQ(GetB(lands[1], bvar::x), 23040 + 5000);
}

TEST_F(VarnholtCrew, SurvivalGameHasThreeWastelands)
{
    NewGame({2, 6, 5}, 1);
    EXPECT_EQ(InstanceCount("obj_waypoint_wasteland"), 3);
}

// A timberman sent from x 7000 queues at the nearest tree; changed to a
// scout it leaves every tree's queue and joins the wastelands', whose
// counts all follow the first one's.
TEST_F(VarnholtCrew, JobsJoinAndLeaveTheirWaypointsQueues)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1];
    EXPECT_EQ(Get(brek, var::workId), 9);
    EXPECT_EQ(Get(brek, var::queueId), 0);
    EXPECT_EQ(Get(brek, var::queuePosition), 0);
    EXPECT_EQ(Get(brek, var::pathBase), 2770);

    Send(brek, 0, 7000);
    Frames(2);
    const std::vector<int32_t> trees = ByX("obj_waypoint_forest");
    EXPECT_EQ(Get(brek, var::treeNearest), trees[6]);
    EXPECT_EQ(Get(brek, var::state), 1);
    EXPECT_EQ(Get(brek, var::queueId), 1);
    EXPECT_EQ(Get(brek, var::queuePosition), 0);
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(Get(trees[k], var::queue), k == 6 ? 1 : 0) << k;
    EXPECT_EQ(GetB(brek, bvar::direction), 180);
    // 185 × the game's speed, which follows the frame's length.
    EXPECT_NEAR(GetB(brek, bvar::speed), 1.85, 1.85e-3);

    // A second timberman waits 200 px right of the tree, place 1.
    const int32_t halun = crew[0];
    Send(halun, 0, 5200);
    Frames(1);
    EXPECT_EQ(Get(halun, var::queuePosition), 1);
    EXPECT_EQ(Get(trees[6], var::queue), 2);

    PutWork(brek, 2, 1, 0.5);
    Send(brek, 2, 12000);
    Frames(2);
    EXPECT_EQ(Get(brek, var::queueId), 4);
    EXPECT_EQ(Get(halun, var::queuePosition), 0) << "the one behind moves up";
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(Get(trees[k], var::queue), k == 6 ? 1 : 0) << k;
    for (int32_t land : InstanceIds("obj_waypoint_wasteland")) EXPECT_EQ(Get(land, var::queue), 1);
}

// Felling by the skeleton's frames: the strokes, the cracking stroke that
// advances the tree, the load, the porch, and the trees felled in turn.
TEST_F(VarnholtCrew, TimbermanFellsTheNearestTreeAndBringsTheLoadToThePorch)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1];
    const std::vector<int32_t> trees = ByX("obj_waypoint_forest");
    Send(brek, 0, 4506 + 5);
    // A game second to the frame's sixtieth of a second.
    const auto frame = [&] { FramesAtRatio(1.0 / 60, 1); };
    frame();
    frame();
    ASSERT_EQ(Get(brek, var::state), 2);
    EXPECT_EQ(Text(brek, var::animation), "timberman");
    ASSERT_TRUE(Rigged(brek)) << GetB(brek, bvar::image_number);
    for (double stroke : {302.0, 946.0}) {
        PutB(brek, bvar::image_index, stroke - 0.2);
        PutB(brek, bvar::image_speed, 0);
        const int before = OnEmitter(snd_woodchop);
        frame();
        EXPECT_EQ(OnEmitter(snd_woodchop), before + 1) << stroke;
    }
    frame();
    EXPECT_EQ(GetB(trees[6], bvar::image_index), 1);
    // The strokes fill the load to within 0.02 of the efficency; the cycle's
    // last six frames top it up to the whole 0.5 and free the tree. The
    // frame is held where it is put: a running animation would wrap past
    // the end before the Step sees it.
    PutWork(brek, 0, 2, 0.5 - 0.02);
    PutB(brek, bvar::image_index, GetB(brek, bvar::image_number) - 1);
    PutB(brek, bvar::image_speed, 0);
    frame();
    EXPECT_EQ(Work(brek, 0, 2), 0.5);
    EXPECT_EQ(Get(trees[6], var::chopOn), 0);

    // Each felling takes the tree one stage further; the felling that ends
    // on its last picture sends it out of the play area, and the nearest
    // tree is then the next one along.
    const double stages = GetB(trees[6], bvar::image_number);
    // The cracking stroke sets the tree going, and the tree, stepping after
    // the crew, shows its next stage in that same frame.
    for (int felled = 2; felled < stages; ++felled) {
        SCOPED_TRACE(felled);
        PutWork(brek, 0, 2, 0.1);
        frame();
        ASSERT_EQ(Get(brek, var::state), 2);
        PutB(brek, bvar::image_index, 946);
        PutB(brek, bvar::image_speed, 0);
        frame();
        EXPECT_EQ(GetB(trees[6], bvar::image_index), felled);
        PutWork(brek, 0, 2, 0.5 - 0.02);
        PutB(brek, bvar::image_index, GetB(brek, bvar::image_number) - 1);
        PutB(brek, bvar::image_speed, 0);
        frame();
        EXPECT_EQ(Work(brek, 0, 2), 0.5);
        EXPECT_EQ(GetB(trees[6], bvar::x) == -5000, felled + 1 == stages) << "moved at the end of its sixth felling";
    }
    EXPECT_EQ(GetB(trees[6], bvar::x), -5000);
    frame();
    EXPECT_EQ(Get(brek, var::treeNearest), trees[5]);
    EXPECT_EQ(GetB(trees[5], bvar::x), 3959);

    // Full, it carries the load to the porch and unloads it there: the wood
    // pile gains 10 × (0.5 - 0.02), give or take one frame's share.
    // The pile holds at most ten times its level: room enough for the load.
    SetInstance("obj_wood", "level", 10);
    SetInstance("obj_wood", "amount", 0);
    const double wood = InstanceReal("obj_wood", "amount");
    // Set down a few steps short of the porch, it walks there and queues.
    PutB(brek, bvar::x, 7777 + 60);
    frame();
    EXPECT_EQ(Get(brek, var::state), 3);
    EXPECT_EQ(Get(brek, var::queueId), 0);
    // No hour passes, so the furnace burns none of it meanwhile.
    for (int n = 0; n < 600 && Work(brek, 0, 2) > 0; ++n) {
        SetGlobal("time", 10.2);
        SetInstance("obj_game_control", "tempTime", 10.2);
        frame();
    }
    EXPECT_EQ(Work(brek, 0, 2), 0);
    const double share = 10 * (1.0 / 60) / (4 / 0.5);
    EXPECT_NEAR(InstanceReal("obj_wood", "amount") - wood, 10 * (0.5 - 0.02), share);
    EXPECT_EQ(OnEmitter(snd_wood_delivery), 1);
}

// The hour's wear on an idle member outside, at -30 on the hard difficulty:
// 0.06 life a tick, 0.0425 below 0.2; the warning at tick 8, death at tick
// 12 with its sound, the queue left and the warning taken down; then the
// body drifts towards its facing.
TEST_F(VarnholtCrew, IdleMemberInTheColdWeakensWarnsAndDies)
{
    NewGame({1, 3, 4});
    SetGlobal("difficulty", 2);
    const int32_t brek = crew[1], halun = crew[0];
    Send(brek, 9, 5000);
    Put(brek, var::life, 0.6);
    Put(brek, var::hunger, 0.6);
    // Another member stands behind it in the porch's queue.
    Put(halun, var::queuePosition, 1);

    double life = 0.6;
    for (int tick = 1; tick <= 12; ++tick) {
        SCOPED_TRACE(tick);
        SetGlobal("temperature", -30);
        kit::ObjSet(obj_game_control, var::temp, kit::Val(-30).v, 0);  // the drift's target
        HourTick();
        life -= life < 0.2 ? 0.0425 : 0.06;
        if (tick < 12) {
            EXPECT_NEAR(Get(brek, var::life), life, 1e-9);
            EXPECT_EQ(Notices("M1"), tick < 8 ? 0 : 1);
            EXPECT_NE(Get(brek, var::workId), 10000);
        }
    }
    ASSERT_EQ(Notices("M1"), 1);
    for (const std::string& n : s_notices) EXPECT_EQ(n.substr(n.size() - 3), "|13") << n;
    EXPECT_EQ(Get(brek, var::life), 0);
    EXPECT_EQ(Get(brek, var::workId), 10000);
    EXPECT_EQ(Get(brek, var::isDead), 1);
    EXPECT_EQ(Text(brek, var::animation), "death_1");
    EXPECT_EQ(Started(snd_people_death), 1);
    EXPECT_EQ(Get(halun, var::queuePosition), 0);
    EXPECT_EQ(Get(brek, var::notification), 0) << "death takes the warning down";
    EXPECT_NEAR(GlobalReal("mouseX"), GetB(brek, bvar::x), 0.051) << "the pointer goes to the body";

    // Later ticks raise no warning for the body.
    HourTick();
    HourTick();
    EXPECT_EQ(Notices("M1"), 1);
    EXPECT_EQ(Started(snd_people_death), 1);

    const double x = GetB(brek, bvar::x);
    const double way = GetB(brek, bvar::direction) == 180 ? -1 : 1;
    Frames(10);
    if (Text(brek, var::animation) == "death_1") {
        EXPECT_NEAR(GetB(brek, bvar::x), x + way * 0.5, 0.01);
    }
}

// The warning as the player reads it: the member's name and the words of
// the table on a bar with the danger icon.
TEST_F(VarnholtCrew, WarningBarNamesTheMemberInDanger)
{
    NewGame({1, 3, 4});
    RealNotifications();
    const int32_t brek = crew[1];
    Send(brek, 9, 8700);
    Put(brek, var::hunger, 0.1);
    Put(brek, var::life, 1);
    HourTick();
    const std::vector<int32_t> bars = InstanceIds("obj_Notification");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(Get(brek, var::notification), bars[0]);
    EXPECT_EQ(Text(bars[0], var::Message), "M1" + kit::Text(kit::ObjGet(obj_texts, var::notifications, 13).v));
    EXPECT_EQ(Get(bars[0], var::Icon), 13);
}

// The warning clears once both needs are above 0.3; a member that starves
// dies in that frame.
TEST_F(VarnholtCrew, WarningClearsWithTheNeedsAndStarvingKills)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1], nyra = crew[2];
    Send(brek, 9, 8700);
    Put(brek, var::hunger, 0.1);
    Put(brek, var::life, 1);
    SetGlobal("temperature", 0);
    HourTick();
    ASSERT_EQ(s_notices.size(), 1u);
    EXPECT_NE(Get(brek, var::notification), 0);
    Put(brek, var::hunger, 0.9);
    HourTick();
    EXPECT_EQ(Get(brek, var::notification), 0);

    Put(nyra, var::hunger, 0);
    Frames(1);
    EXPECT_EQ(Get(nyra, var::life), 0);
    EXPECT_EQ(Get(nyra, var::workId), 10000);

    // Eaten, the body fills the fridge and its emitter is freed with it.
    const double emitter = Get(nyra, var::sEmitter);
    // The fridge holds ten times its level; its blood fades by 0.025 in its
    // own step, after the crew's.
    SetInstance("obj_fridge", "level", 10);
    SetInstance("obj_fridge", "amount", 0);
    Put(nyra, var::deathType, 2);
    Frames(1);
    EXPECT_EQ(InstanceCount("obj_parent_character"), 2);
    EXPECT_EQ(InstanceReal("obj_fridge", "amount"), 100);
    EXPECT_NEAR(InstanceReal("obj_fridge", "blood"), 40 - 0.025, 1e-12);
    EXPECT_GE(emitter, 500);
    ASSERT_EQ(s_freed.size(), 1u);
    EXPECT_EQ(s_freed[0], emitter);
}

// Three idle members sent to eat line up left of the table facing right;
// the first sent to learn leaves the line, the next eats, and a member that
// has eaten its fill gives its place up.
TEST_F(VarnholtCrew, MembersQueueForFoodAndLearningAndAFullMemberLeavesTheTable)
{
    NewGame({1, 3, 4});
    // A working fridge holding ten times its level.
    SetInstance("obj_fridge", "damage", 0);
    SetInstance("obj_fridge", "level", 10);
    SetInstance("obj_fridge", "amount", 50);
    for (size_t k = 0; k < 3; ++k) {
        Send(crew[k], 5, 9300 - 40 * double(k));
        Put(crew[k], var::hunger, 0.5);
    }
    FramesAtRatio(0.2, 40);
    SetGlobal("time", 10.2);
    SetInstance("obj_game_control", "tempTime", 10.2);
    Frames(1);
    const double place[] = {9683, 9583, 9483};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Get(crew[k], var::queuePosition), double(k));
        EXPECT_EQ(Get(crew[k], var::queueId), 8);
        EXPECT_NEAR(GetB(crew[k], bvar::x), place[k], k == 0 ? 5 : 37);
        EXPECT_EQ(GetB(crew[k], bvar::direction), 0);
    }
    EXPECT_EQ(InstanceReal("obj_waypoint_food", "queue"), 3);
    EXPECT_EQ(Get(crew[0], var::state), 16);
    EXPECT_EQ(Text(crew[0], var::animation), "food");

    Send(crew[0], 10, GetB(crew[0], bvar::x));
    Put(crew[0], var::learningId, 1);
    Frames(1);
    EXPECT_EQ(Get(crew[1], var::queuePosition), 0);
    EXPECT_EQ(Get(crew[2], var::queuePosition), 1);
    EXPECT_EQ(InstanceReal("obj_waypoint_food", "queue"), 2);
    EXPECT_EQ(InstanceReal("obj_waypoint_learn", "queue"), 1);

    // The new front walks up and eats: +0.06 r hunger, -1.2 r food a frame.
    FramesAtRatio(0.2, 30);
    SetGlobal("time", 10.2);
    SetInstance("obj_game_control", "tempTime", 10.2);
    Frames(1);
    ASSERT_EQ(Get(crew[1], var::state), 16);
    const double hunger = Get(crew[1], var::hunger), food = InstanceReal("obj_fridge", "amount");
    Frames(1);
    EXPECT_NEAR(Get(crew[1], var::hunger) - hunger, 0.06 * Ratio(), 1e-12);
    EXPECT_NEAR(InstanceReal("obj_fridge", "amount") - food, -1.2 * Ratio(), 1e-12);

    // Full, it goes back to idling and the table is the next one's.
    Put(crew[1], var::hunger, 0.99999);
    Frames(1);
    EXPECT_EQ(Get(crew[1], var::workId), 9);
    EXPECT_EQ(Get(crew[1], var::queueId), 222);
    EXPECT_EQ(Get(crew[1], var::queuePosition), 0);
    EXPECT_EQ(Get(crew[2], var::queuePosition), 0);
    EXPECT_EQ(InstanceReal("obj_waypoint_food", "queue"), 1);
}

// A long frame carries a member no further than its spot: it arrives and
// eats instead of pacing over the table.
TEST_F(VarnholtCrew, SlowFramesDoNotOvershootTheArrivalWindows)
{
    NewGame({1, 3, 4});
    SetInstance("obj_fridge", "amount", 50);
    Send(crew[0], 5, 9683 - 40);
    Put(crew[0], var::hunger, 0.5);
    FramesAtRatio(0.2, 4);  // 37 px a frame
    EXPECT_EQ(GetB(crew[0], bvar::x), 9683);
    EXPECT_EQ(Get(crew[0], var::state), 16);
}

// Learning raises the efficency by 0.05 an hour at the terminal and then
// takes the job up; a member already able takes it at once.
TEST_F(VarnholtCrew, LearningAtTheTerminalLeadsToTheLearnedJob)
{
    NewGame({1, 3, 4});
    const int32_t halun = crew[0];
    Send(halun, 10, 8937);
    // Facing the terminal already, so the Draw's turn does not shift it.
    PutB(halun, bvar::direction, 180);
    PutB(halun, bvar::image_xscale, -0.5);
    Put(halun, var::learningId, 3);
    PutWork(halun, 3, 1, 0.9);
    Frames(1);
    EXPECT_EQ(Get(halun, var::state), 11);
    EXPECT_EQ(Text(halun, var::animation), "sitting_loop");
    HourTick();
    EXPECT_NEAR(Work(halun, 3, 1), 0.95, 1e-9);
    HourTick();
    EXPECT_EQ(Work(halun, 3, 1), 1);
    EXPECT_EQ(Get(halun, var::workId), 3);

    const int32_t nyra = crew[2];
    Send(nyra, 10, 6000);
    Put(nyra, var::learningId, 1);
    PutWork(nyra, 1, 1, 1.2);
    Frames(1);
    EXPECT_EQ(Get(nyra, var::workId), 1);
    EXPECT_EQ(Work(nyra, 1, 1), 1);
}

// Two sent to rest take capsules 1 and 2, a third waits at the rest
// waypoint facing left; in the capsule life rises and the affliction falls.
TEST_F(VarnholtCrew, RestingMembersTakeTheCapsulesInTurn)
{
    NewGame({1, 3, 4});
    const std::vector<int32_t> capsules = ByX("obj_capsule_back");
    ASSERT_EQ(capsules.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        Put(capsules[k], var::capsuleId, double(k + 1));
        Put(capsules[k], var::capsuleX, 8120);
        Put(capsules[k], var::offsetY, -50);
        Put(capsules[k], var::active, 1);
        Put(capsules[k], var::damage, 0);
    }
    for (size_t k = 0; k < 3; ++k) {
        Send(crew[k], 4, 8400 + 10 * double(k));
        Put(crew[k], var::life, 0.5);
        Put(crew[k], var::varnholt, 0.5);
    }
    FramesAtRatio(0.2, 20);
    SetGlobal("time", 10.2);
    SetInstance("obj_game_control", "tempTime", 10.2);
    EXPECT_EQ(Get(crew[0], var::restPosition), 1);
    EXPECT_EQ(Get(crew[1], var::restPosition), 2);
    EXPECT_EQ(GetB(crew[0], bvar::x), 8310);
    EXPECT_EQ(GetB(crew[1], bvar::x), 8500);
    for (size_t k = 0; k < 2; ++k) EXPECT_EQ(Get(crew[k], var::state), 12) << k;
    EXPECT_EQ(InstanceElement("obj_waypoint_rest", "restSlots", 1), 1);
    EXPECT_EQ(InstanceElement("obj_waypoint_rest", "restSlots", 2), 1);
    EXPECT_EQ(Get(crew[2], var::restPosition), 0);
    EXPECT_EQ(Get(crew[2], var::state), 14);
    EXPECT_EQ(Get(crew[2], var::queueId), 7);
    EXPECT_NEAR(GetB(crew[2], bvar::x), 8606, 37);  // within the last step of the fast walk
    EXPECT_EQ(GetB(crew[2], bvar::direction), 180);
    EXPECT_EQ(Get(capsules[0], var::playerAttached), 1);

    const double life = Get(crew[0], var::life), affliction = Get(crew[0], var::varnholt);
    Frames(1);
    EXPECT_NEAR(Get(crew[0], var::life) - life, 0.015 * Ratio(), 1e-12);
    EXPECT_NEAR(Get(crew[0], var::varnholt) - affliction, -0.06 * Ratio(), 1e-12);

    // Rested, the first goes back to its job; down on the ground it gives
    // the capsule up, and the waiting member claims it.
    Put(crew[0], var::life, 1);
    Frames(1);
    EXPECT_EQ(Get(crew[0], var::workId), 9);
    EXPECT_EQ(Get(crew[0], var::restProgress), 3);
    FramesAtRatio(0.2, 30);
    EXPECT_EQ(Get(crew[0], var::restPosition), 0);
    EXPECT_EQ(Get(crew[2], var::restPosition), 1);
}

// A member that took a capsule without queueing stands in the rest queue
// uncounted, yet lowers its count when it leaves for its job; a member who
// joins the queue in the same step, before the waypoint's own step brings
// the count back to 0, still takes place 0, and so the first capsule freed.
// (Given the count, it stood at place -1, which no one ahead of it could
// ever free, and died waiting.)
TEST_F(VarnholtCrew, AMemberJoiningAQueueAsAnotherLeavesItTakesPlaceZero)
{
    NewGame({1, 3, 4});
    const std::vector<int32_t> capsules = ByX("obj_capsule_back");
    ASSERT_EQ(capsules.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        Put(capsules[k], var::capsuleId, double(k + 1));
        Put(capsules[k], var::active, 1);
        Put(capsules[k], var::damage, double(k));  // the second is broken
    }
    const int32_t leaving = crew[0], resting = crew[1], joining = crew[2];
    Send(resting, 4, 8400);
    Put(resting, var::life, 0.5);
    FramesAtRatio(0.2, 20);
    ASSERT_EQ(Get(resting, var::restPosition), 1);
    ASSERT_EQ(InstanceReal("obj_waypoint_rest", "queue"), 0);

    // Back from a capsule of its own: in the rest queue, uncounted, and now
    // off to the forest. The other is sent to rest and finds no capsule.
    Put(leaving, var::queueId, 7);
    Put(leaving, var::queuePosition, 0);
    Send(leaving, 0, 8000);
    Send(joining, 4, 8420);
    Put(joining, var::life, 0.5);
    Frames(1);
    EXPECT_EQ(Get(leaving, var::queueId), 1);
    ASSERT_EQ(Get(joining, var::state), 14);
    EXPECT_EQ(Get(joining, var::queueId), 7);
    EXPECT_EQ(Get(joining, var::queuePosition), 0);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_waypoint_rest", "queue"), 1);

    Put(resting, var::life, 1);
    FramesAtRatio(0.2, 40);
    EXPECT_EQ(Get(resting, var::restPosition), 0);
    EXPECT_EQ(Get(joining, var::restPosition), 1);
}

// An engineer at the front of the plant's queue charges the battery by its
// efficency a game second; a damaged plant asks for repair and charges
// nothing.
TEST_F(VarnholtCrew, EngineerAtThePlantChargesTheBattery)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1];
    SetInstance("obj_powerplant", "active", 1);
    SetInstance("obj_powerplant", "damage", 0);
    SetInstance("obj_powerplant", "level", 2);
    SetInstance("obj_battery", "amount", 10);
    Send(brek, 3, 12284);
    PutB(brek, bvar::y, 2670);
    Put(brek, var::pathPowerPlant, 1);
    PutWork(brek, 3, 1, 0.5);
    Frames(1);
    ASSERT_EQ(Get(brek, var::state), 2);
    const double charged = 10 + 0.5 * Ratio();
    EXPECT_NEAR(InstanceReal("obj_battery", "amount"), charged, 1e-12);
    // The engineer fills the plant and adds its share, which the plant's own
    // step clamps to what it holds, ten times its level.
    EXPECT_EQ(InstanceReal("obj_powerplant", "amount"), 20);
    EXPECT_EQ(InstanceReal("obj_draw_powerpland", "engeneer"), 1);

    SetInstance("obj_powerplant", "damage", 1);
    Frames(1);
    EXPECT_NEAR(InstanceReal("obj_battery", "amount"), charged, 1e-12);
    EXPECT_EQ(InstanceReal("obj_powerplant", "amount"), 20);
    EXPECT_EQ(InstanceReal("obj_powerplant", "repairOn"), 1);

    // Outside, an engineer heads for the gate on its side of the plant.
    const int32_t nyra = crew[2];
    Send(nyra, 3, 9000);
    PutWork(nyra, 3, 1, 0.5);
    Frames(1);
    EXPECT_EQ(Get(nyra, var::state), 17);
    EXPECT_EQ(GetB(nyra, bvar::direction), 0);
}

// The pointer in the near view opens a member's panel above its head: at
// its x facing left, 20 px right facing right; nothing in the far view or
// while a panel is open.
TEST_F(VarnholtCrew, PointerOnAMemberOpensItsPanelInTheNearViewOnly)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1];
    // The near view, held still so the pointer stays on one room spot; the
    // member is drawn four times larger so that spot lies well inside it.
    MouseMove(960, 540);
    SetInstance("obj_camera", "zoomChoice", 2);
    Frames(1);
    const int32_t camera = InstanceIds("obj_camera")[0];
    kit::ObjSetB(camera, bvar::view_wview, kit::Val(1920).v, 0);
    kit::ObjSetB(camera, bvar::view_hview, kit::Val(1080).v, 0);
    double mx = 0, my = 0;
    for (int n = 0; n < 200; ++n) {
        Frames(1);
        const double x = GlobalReal("mouseX"), y = GlobalReal("mouseY");
        if (x == mx && y == my) break;
        mx = x, my = y;
    }
    auto point = [&](int32_t id) {
        Put(id, var::scale, 4);
        PutB(id, bvar::x, mx - 3000);  // away from the pointer while it turns
        Frames(1);
        // The figure stands centred on x, from its feet at y upwards.
        PutB(id, bvar::x, mx);
        PutB(id, bvar::y, my + GetB(id, bvar::sprite_height) / 2);
        Put(id, var::pathBase, my);
    };
    struct Case {
        double zoom, direction;
        bool opens;
    } cases[] = {{1, 180, false}, {2, 180, true}, {2, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.zoom * 1000 + k.direction);
        if (InstanceCount("obj_ui_main") > 0) {
            // The last case's panel set closes by itself, its member away
            // from the pointer.
            PutB(brek, bvar::x, mx - 3000);
            Frames(2);
            ASSERT_EQ(InstanceCount("obj_parent_ui"), 0);
        }
        SetGlobal("ui", 0);
        Put(brek, var::target, 0);
        Put(brek, var::mouseOver, 0);
        // The zoom's flag alone: the view keeps its size.
        SetInstance("obj_camera", "zoom", k.zoom);
        SetInstance("obj_camera", "zoomChoice", k.zoom);
        PutB(brek, bvar::direction, k.direction);
        Put(brek, var::workId, 9);
        point(brek);
        const int before = InstanceCount("obj_ui_main");
        Frames(1);
        if (!k.opens) {
            EXPECT_EQ(InstanceCount("obj_ui_main"), before);
            EXPECT_EQ(Get(brek, var::mouseOver), 0);
            continue;
        }
        EXPECT_EQ(Get(brek, var::mouseOver), 1);
        ASSERT_EQ(InstanceCount("obj_ui_main"), before + 1);
        const int32_t panel = int32_t(Get(brek, var::target));
        EXPECT_EQ(Get(panel, var::host), brek);
        EXPECT_EQ(GlobalReal("ui"), 1);
        EXPECT_EQ(GlobalText("tooltip"), Text(brek, var::description));
        const double x = GetB(brek, bvar::x), y = GetB(brek, bvar::y), h = GetB(brek, bvar::sprite_height);
        EXPECT_EQ(GetB(panel, bvar::x), k.direction == 180 ? x : x + 20);
        EXPECT_EQ(GetB(panel, bvar::y), y - h - 50);
    }
    // A panel open: another member is selected and named but opens none.
    const int32_t halun = crew[0];
    SetGlobal("ui", 0);
    point(halun);
    const int before = InstanceCount("obj_parent_ui");
    Frames(1);
    EXPECT_EQ(Get(halun, var::mouseOver), 1);
    EXPECT_EQ(InstanceCount("obj_parent_ui"), before);
    EXPECT_EQ(Get(halun, var::target), 0);
}

// Drawing: a turn mirrors the member and shifts it 9 px; a body in the cold
// frosts a step a frame and thaws two steps a frame once warm.
TEST_F(VarnholtCrew, DrawMirrorsByFacingAndFrostsABodyInTheCold)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1];
    Send(brek, 9, 7000);
    Frames(1);
    PutB(brek, bvar::direction, 0);
    Frames(1);
    const double x = GetB(brek, bvar::x);
    PutB(brek, bvar::direction, 180);
    Frames(1);
    EXPECT_EQ(GetB(brek, bvar::x), x + 9);
    EXPECT_EQ(GetB(brek, bvar::image_xscale), -0.5);
    Frames(1);
    EXPECT_EQ(GetB(brek, bvar::x), x + 9) << "a member whose scale matches its facing stays";

    Put(brek, var::life, 0);
    Put(brek, var::temp, 0);
    Put(brek, var::hunger, 1);
    Frames(5);
    EXPECT_EQ(Get(brek, var::freezeValue), 5);
    Put(brek, var::freezeValue, 145);
    Frames(3);
    EXPECT_EQ(Get(brek, var::freezeValue), 146);
    Put(brek, var::temp, 0.5);
    Frames(2);
    EXPECT_EQ(Get(brek, var::freezeValue), 142);
}

// An afflicted member bursts: the shader's strength starts at 1 and fades,
// a glitch sound plays on its emitter, and the facility beside it catches
// the affliction.
TEST_F(VarnholtCrew, AfflictedMemberGlitchesAndSpreadsToTheFacilityBesideIt)
{
    NewGame({1, 3, 4});
    const int32_t brek = crew[1];
    const std::vector<int32_t> fridges = InstanceIds("obj_fridge");
    ASSERT_FALSE(fridges.empty());
    Put(fridges[0], var::damage, 0);
    Put(fridges[0], var::damagable, 1);
    Put(fridges[0], var::varnholt, 0);
    Put(fridges[0], var::varnholtRate, 0.002);
    Put(fridges[0], var::glitchOn, 0);
    Send(brek, 9, GetB(fridges[0], bvar::x));
    Put(brek, var::varnholt, 0.8);
    Put(brek, var::hunger, 1);
    Put(brek, var::life, 1);
    s_onEmitter.clear();
    Frames(1);
    EXPECT_EQ(Get(brek, var::glitchTime), 0.975);
    const double glitch = Get(brek, var::glitch);
    EXPECT_GE(glitch, 1.99 - 1e-9);
    EXPECT_LE(glitch, 5.99 + 1e-9);
    // The facilities play on emitters of their own; the member's is one.
    std::vector<Played> mine;
    for (const Played& p : s_onEmitter)
        if (p.emitter == Get(brek, var::sEmitter)) mine.push_back(p);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_GE(mine[0].sound, snd_glitch1);
    EXPECT_LE(mine[0].sound, snd_glitch4);
    // The member adds the fridge's rate; the fridge's own step lets half of
    // it fade again.
    EXPECT_NEAR(Get(fridges[0], var::varnholt), 0.002 - 0.002 / 2, 1e-12);
    EXPECT_EQ(Get(fridges[0], var::glitchOn), 1);

    Put(brek, var::varnholt, 0.5);
    Frames(1);
    EXPECT_EQ(Get(brek, var::glitch), 0);
    EXPECT_EQ(Get(brek, var::glitchTime), 0);
}

// Pictures for a person to look at (VARNHOLT_SHOTS=1), and the states they
// show: members inside the base on the raised levels of the capsules and
// the table, one in a glitch burst, a frozen body, in the near view over
// many frames.
TEST_F(VarnholtCrew, CrewScenesInTheNearView)
{
    NewGame({1, 3, 4}, 0, ShotsWanted());
    SetInstance("obj_fridge", "amount", 50);
    SetInstance("obj_camera", "zoomChoice", 2);
    SetInstance("obj_camera", "targetX", 9000);
    Send(crew[0], 5, 9683);
    Put(crew[0], var::hunger, 0.3);
    Send(crew[1], 9, 9300);
    Put(crew[1], var::varnholt, 0.9);
    Send(crew[2], 9, 8800);
    Put(crew[2], var::life, 0);
    Put(crew[2], var::temp, 0);
    Put(crew[2], var::hunger, 1);
    Frames(60);
    Shot("gm3_crew_inside.png");
    EXPECT_EQ(Get(crew[0], var::path), 1);
    EXPECT_LT(GetB(crew[0], bvar::y), 2770) << "raised to the table's level";
    EXPECT_EQ(Get(crew[2], var::freezeValue), 60);
    // A burst every 200 to 600 frames; the next one is brought forward.
    Put(crew[1], var::glitch, 0);
    Frames(2);
    EXPECT_GT(Get(crew[1], var::glitchTime), 0);
    Shot("gm3_crew_glitch.png");
    Frames(90);
    Shot("gm3_crew_frozen.png");
    EXPECT_EQ(Get(crew[2], var::freezeValue), 146);
}

// The game-over trail in a story game: ten steps at their frames with
// falling gain, frame 13.1 for good; in a survival game it stays silent on
// frame 0.
TEST_F(VarnholtCrew, GameOverTrailSoundsTenStepsInAStoryGame)
{
    vg::GameOptions o;
    o.builtins = {{"audio_sound_gain", &RecordGain}};
    for (double survival : {0.0, 1.0}) {
        SCOPED_TRACE(survival);
        if (survival == 0) Start(o);
        ASSERT_TRUE(survival == 1 || FramesUntilRoom(1)) << Log();
        SetGlobal("survival", survival);
        // A lost game counted its days; the survival screen shows them.
        SetGlobal("dayCounter", 3);
        s_gains.clear();
        const size_t soundsBefore = SoundsStarted().size();
        GotoRoom(5);
        ASSERT_EQ(Room(), 5);
        ASSERT_EQ(InstanceCount("obj_footsteps"), 1);
        EXPECT_EQ(InstanceBuiltin("obj_footsteps", "x"), 941);
        EXPECT_EQ(InstanceBuiltin("obj_footsteps", "y"), 827);
        std::vector<int> steps;
        for (int step = 1; step <= 700; ++step) {
            const size_t n = SoundsStarted().size();
            Frames(1);
            if (SoundsStarted().size() > n) steps.push_back(step);
        }
        const std::vector<int> sounds(SoundsStarted().begin() + long(soundsBefore), SoundsStarted().end());
        if (survival == 1) {
            EXPECT_TRUE(sounds.empty());
            EXPECT_EQ(InstanceReal("obj_footsteps", "frame"), 0);
            EXPECT_EQ(InstanceBuiltin("obj_footsteps", "image_index"), 0);
            continue;
        }
        // The room's first frame is step 1 of the trail: the steps fall on
        // the 50th, 150th, ... frame after the room began.
        ASSERT_EQ(sounds.size(), 10u);
        const int expectSound[] = {snd_snowstep1, snd_snowstep2, snd_snowstep3, snd_snowstep4, snd_snowstep1,
                                   snd_snowstep2, snd_snowstep3, snd_snowstep4, snd_snowstep1, snd_snowstep3};
        const double frameOf[] = {1, 3, 4, 5, 7, 9, 10, 11, 12, 13};
        ASSERT_EQ(s_gains.size(), 10u);
        for (size_t k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(sounds[k], expectSound[k]);
            EXPECT_EQ(steps[k] - steps[0], int(frameOf[k] * 50) - 50);
            EXPECT_NEAR(s_gains[k].gain, 1.2 - frameOf[k] / 10, 1e-9);
        }
        EXPECT_NEAR(InstanceReal("obj_footsteps", "frame"), 13.1, 1e-9);
        EXPECT_EQ(std::floor(InstanceBuiltin("obj_footsteps", "image_index")), 13);
        GotoRoom(1);
    }
    // Both screens ran their whole trail without a script error.
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Log().find("argument is unset"), std::string::npos) << Log();
}

} // namespace

} // namespace Crew_test
