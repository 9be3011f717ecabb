// The ends of a game in the game room and what runs beside them: leaving
// for the main menu, the crew's death and the game-over screen, the nightly
// save, the achievements and their upload, the first day of survival.
#include <filesystem>
#include <string>
#include <vector>

#include "game/BaseGame.h"
#include "game/SaveFiles.h"

namespace gameend_test {

namespace {

using basegame::CallBuiltin;
using namespace varnholt;
namespace fs = std::filesystem;

// A store client that is running with its statistics ready; "ready" turns
// them off. Achievement ids already unlocked are listed in `unlocked`.
struct Store {
    bool ready = true;
    std::vector<std::string> unlocked, set;
};
Store& TheStore()
{
    static Store s;
    return s;
}
void Real(RValue* r, double v) { RValue_SetReal(r, v); }
void StoreUp(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, TheStore().ready ? 1 : 0); }
void StoreGet(RValue* r, CInstance*, CInstance*, int32_t, RValue* args)
{
    const std::string id = kit::Text(args[0]);
    bool has = false;
    for (const std::string& u : TheStore().unlocked) has = has || u == id;
    Real(r, has ? 1 : 0);
}
void StoreSet(RValue* r, CInstance*, CInstance*, int32_t, RValue* args)
{
    TheStore().set.push_back(kit::Text(args[0]));
    Real(r, 1);
}

class GameEnd : public basegame::CBaseGame {
protected:
    void NewGameWithStore(double survival = 0)
    {
        TheStore() = Store{};
        vg::GameOptions o;
        o.builtins = {{"steam_initialised", &StoreUp},
                      {"steam_stats_ready", &StoreUp},
                      {"steam_get_achievement", &StoreGet},
                      {"steam_set_achievement", &StoreSet}};
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
        Frames(2);
        SetGlobal("survival", survival);
        SetGlobal("difficulty", 1);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(rm_game);
        ASSERT_EQ(Room(), rm_game) << Log();
        SetInstance("obj_game_control", "secondsRatio", 0.01);
    }

    // What the game room holds outside its instances, to be freed when it
    // ends.
    struct Held {
        double activeList, instanceList, surface;
    };
    Held HeldNow()
    {
        return {InstanceReal("obj_game_control", "ds_active_list"), InstanceReal("obj_game_control", "ds_instance_list"),
                InstanceReal("obj_lightning", "surf")};
    }
    void ExpectFreed(const Held& h)
    {
        EXPECT_EQ(CallBuiltin("ds_exists", {h.activeList, 2}), 0);
        EXPECT_EQ(CallBuiltin("ds_exists", {h.instanceList, 2}), 0);
        EXPECT_EQ(CallBuiltin("surface_exists", {h.surface}), 0);
    }
    void KillCrew()
    {
        for (int32_t id : InstanceIds("obj_parent_character")) CallBuiltin("instance_destroy", {double(id)});
    }
};

// Leaving saves a normal game and not a survival one; either way the room's
// lists and the night overlay's surface are freed and the main menu comes.
TEST_F(GameEnd, LeavingSavesOnlyANormalGameAndFreesTheRoom)
{
    for (double survival : {0.0, 1.0}) {
        SCOPED_TRACE(survival ? "survival" : "normal");
        TearDown();
        SetUp();
        NewGame(survival);
        Frames(2);
        const Held held = HeldNow();
        ASSERT_EQ(CallBuiltin("ds_exists", {held.activeList, 2}), 1);
        SetGlobal("gameExit", 1);
        Frames(1);
        EXPECT_EQ(Room(), rm_mainmenu);
        EXPECT_EQ(fs::exists(save / "continue.ini"), survival == 0);
        ExpectFreed(held);
    }
}

// With no crew life left the countdown runs from 600, the monolith's level
// is kept for the game-over screen, and the frame that reaches 0 frees the
// room and goes there. A room without any crew counts the same.
TEST_F(GameEnd, ACrewWithoutLifeEndsTheGameAfterTheCountdown)
{
    NewGame();
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_game_control", "endCounter"), 600) << "the crew lives";
    SetInstance("obj_background", "monolithLevel", 2);
    KillCrew();
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_game_control", "endCounter"), 599);
    EXPECT_EQ(GlobalReal("monolith"), 2);
    // The 599th frame without life, then the 600th.
    SetInstance("obj_game_control", "endCounter", 2);
    SetInstance("obj_background", "monolithLevel", 3);
    SetGlobal("pause", 1);  // the countdown runs while paused too
    const Held held = HeldNow();
    Frames(1);
    EXPECT_EQ(Room(), rm_game);
    Frames(1);
    EXPECT_EQ(Room(), rm_gameover);
    EXPECT_EQ(GlobalReal("monolith"), 3);
    ExpectFreed(held);
}

// The nightly save comes on the tick of hour 1 from day 2, never on day 1
// nor in survival, and shows the loading wheel.
TEST_F(GameEnd, TheNightlySaveComesOnHourOneFromTheSecondDay)
{
    const struct {
        double survival, day;
        bool saved;
    } cases[] = {{0, 1, false}, {0, 2, true}, {0, 7, true}, {1, 3, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE("survival " + std::to_string(k.survival) + " day " + std::to_string(k.day));
        TearDown();
        SetUp();
        NewGame(k.survival);
        SetGlobal("dayCounter", k.day);
        SetGlobal("time", 0.4995);
        SetInstance("obj_game_control", "tempTime", 0.4995);
        Frames(1);
        EXPECT_EQ(GlobalReal("timeChange"), 1);
        EXPECT_EQ(fs::exists(save / "continue.ini"), k.saved);
        // -1 at the save; the control panel's wheel takes it on from there.
        if (k.saved) {
            EXPECT_LT(InstanceReal("obj_game_control", "loadingWheel"), 0);
        } else {
            EXPECT_EQ(InstanceReal("obj_game_control", "loadingWheel"), 0);
        }
        if (k.saved) {
            EXPECT_EQ(vg::IniSection(save / "continue.ini", "world")["time"], "2.000000");
        }
    }
}

// The saving caption turns its wheel by the frames' length: about 160
// frames at the room's speed, a quarter as many when each frame lasts four.
TEST_F(GameEnd, TheSavingCaptionLastsAsLongAtAnyFrameRate)
{
    for (const int64_t frameLength : {16667, 4 * 16667}) {
        SCOPED_TRACE("frames of " + std::to_string(frameLength) + " us");
        TearDown();
        SetUp();
        NewGame(0);
        SetGlobal("dayCounter", 2);
        SetGlobal("time", 0.4995);
        SetInstance("obj_game_control", "tempTime", 0.4995);
        Frames(1);
        ASSERT_LT(InstanceReal("obj_game_control", "loadingWheel"), 0);
        const int frames = int(160 * 16667 / frameLength);
        for (int i = 0; i < frames - 8; ++i) FrameLasting(frameLength);
        EXPECT_LT(InstanceReal("obj_game_control", "loadingWheel"), 0);
        for (int i = 0; i < 12; ++i) FrameLasting(frameLength);
        EXPECT_EQ(InstanceReal("obj_game_control", "loadingWheel"), 0);
    }
}

// Two conditions met in one frame are written one after the other and
// queued in table order; the store gets one a frame, and an id it already
// has is dropped without a call. Day 30 earns its achievement in its first
// frame. While the statistics are not ready the queue waits.
TEST_F(GameEnd, AchievementsAreWrittenQueuedAndUploadedOneAFrame)
{
    NewGameWithStore();
    Frames(2);
    TheStore().unlocked = {"sub_zero"};
    TheStore().set.clear();
    const double queue = GlobalReal("achievementToUpload");
    CallBuiltin("ds_list_clear", {queue});
    for (int k : {0, 1, 15}) SetGlobalElement("achievment", k, 0);
    TheStore().ready = false;
    SetInstance("obj_wood", "level", 10);
    SetInstance("obj_fridge", "level", 10);
    Frames(1);
    EXPECT_EQ(GlobalElement("achievment", 0), 1);
    EXPECT_EQ(GlobalElement("achievment", 1), 1);
    auto earned = vg::IniSection(save / "achievments.ini", "achievments");
    EXPECT_EQ(earned["0"], "1.000000");
    EXPECT_EQ(earned["1"], "1.000000");
    EXPECT_EQ(CallBuiltin("ds_list_size", {queue}), 2) << "kept while the statistics are not ready";

    TheStore().ready = true;
    Frames(1);
    EXPECT_EQ(TheStore().set, std::vector<std::string>{"lumberjack"});
    EXPECT_EQ(CallBuiltin("ds_list_size", {queue}), 1);
    Frames(1);
    EXPECT_EQ(TheStore().set, std::vector<std::string>{"lumberjack"}) << "sub_zero was already unlocked";
    EXPECT_EQ(CallBuiltin("ds_list_size", {queue}), 0);

    SetGlobal("dayCounter", 29);
    Frames(1);
    EXPECT_EQ(GlobalElement("achievment", 15), 0);
    SetGlobal("dayCounter", 30);
    Frames(1);
    EXPECT_EQ(GlobalElement("achievment", 15), 1);
    EXPECT_EQ(vg::IniSection(save / "achievments.ini", "achievments")["15"], "1.000000");
    Frames(1);
    EXPECT_EQ(TheStore().set.back(), "hardcore_survivor");
}

// Survival's first day holds the story object at its survival positions and
// shows the opening hint once the fade is gone, until an hour and a bit
// past dawn.
TEST_F(GameEnd, SurvivalsFirstDayShowsItsHintAndHoldsTheStory)
{
    NewGame(1);
    for (int32_t id : InstanceIds("obj_fader")) CallBuiltin("instance_destroy", {double(id)});
    SetGlobal("time", 8);
    SetInstance("obj_game_control", "tempTime", 8);
    Frames(1);
    EXPECT_NEAR(InstanceReal("obj_game_control", "survivalMessage"), 4, 0.1) << "the panel fades it from 4";
    EXPECT_EQ(InstanceReal("obj_story", "storyIndex"), 20);
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 8);
    SetInstance("obj_game_control", "survivalMessage", 0);
    SetGlobal("time", 9);
    SetInstance("obj_game_control", "tempTime", 9);
    Frames(1);
    EXPECT_LT(InstanceReal("obj_game_control", "survivalMessage"), 0) << "past dawn + 1.3";
    SetInstance("obj_story", "storyIndex", 3);
    SetGlobal("dayCounter", 2);
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_story", "storyIndex"), 3) << "from day 2 the story is free";
}

} // namespace

} // namespace gameend_test
