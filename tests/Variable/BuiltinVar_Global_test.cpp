/*
 * Checks built-in variables that belong to the running game or its room, reading and writing them
 * by name with no instance as self. A store may do more than keep a number: it can truncate,
 * refuse the value, or run an object's event before it returns. The tests therefore look at the
 * event log, the room and the run state as well as at the value read back. The fixture saves the
 * run state after loading its game and puts it back before the game is torn down, and the frame
 * rate test swaps in its own clock.
 */
#include "Archive/GameHeader.h"
#include "Code/ValueArray.h"
#include "Debug/ErrorState.h"
#include "Graphics/DebugOverlay.h"
#include "Graphics/TimingBar.h"
#include "Platform/Timer.h"
#include "Run/Run_Frame.h"
#include "Object/ObjectFixture.h"
#include "Run/Run_State.h"
#include "Script/Script_Table.h"
#include "Variable/BuiltinVarFixture.h"

namespace BuiltinVar_Global_test {

using archive::ObjectDesc;
using vars::Get;
using vars::Set;

namespace {

// Named arrays, because a string literal cannot be a template argument and Entry takes the name as
// one.
constexpr char kNoMoreLives[] = "no_more_lives";
constexpr char kNoMoreHealth[] = "no_more_health";

class GlobalVariables : public CObjectGame {
protected:
    void SetUp() override
    {
        Variable_InitBuiltins();
        // The last number of each event picks an entry by position from the list of codes: event
        // 7, 6 runs no_more_lives and 7, 9 runs no_more_health.
        Load({ObjectDesc{.name = "Player", .events = {{7, 6, 0}, {7, 9, 1}}}},
             {{"no_more_lives", Entry<kNoMoreLives>}, {"no_more_health", Entry<kNoMoreHealth>}});
        saved = RunState_Get();
        // The room speed test depends on the older format's handling of fractions.
        Archive_SetNewerFormat(false);
    }
    void TearDown() override
    {
        RunState_Get() = saved;
        CObjectGame::TearDown();
    }
    int Runs(const char* code) const
    {
        int n = 0;
        for (const EventRun& r : Log()) n += r.code == code;
        return n;
    }
    RunState saved;
};

} // namespace

TEST_F(GlobalVariables, LosingTheLastLifeRunsNoMoreLivesInsideTheAssignment)
{
    // The events belong to the Player object, so an instance of it must exist for them to run.
    Make(0);
    Set(nullptr, "lives", 3);
    Set(nullptr, "lives", 0);
    EXPECT_EQ(Runs(kNoMoreLives), 1);
    // Lives were already 0, so the event does not run again; it takes a drop from above zero.
    // Lives are whole numbers, so 0.4 becomes 0 and the drop from 1 counts.
    Set(nullptr, "lives", 0);
    EXPECT_EQ(Runs(kNoMoreLives), 1);
    Set(nullptr, "lives", 1);
    Set(nullptr, "lives", 0.4);
    EXPECT_EQ(Runs(kNoMoreLives), 2);
    EXPECT_EQ(Get(nullptr, "lives"), 0);
}

TEST_F(GlobalVariables, HealthRunsNoMoreHealthOnlyAtZeroOrBelow)
{
    Make(0);
    Set(nullptr, "health", 1);
    // Health keeps its fraction, so 0.5 is still above zero and runs nothing. Score, further down,
    // drops its fraction: 2.5 reads as 2.
    Set(nullptr, "health", 0.5);
    EXPECT_EQ(Runs(kNoMoreHealth), 0);
    EXPECT_EQ(Get(nullptr, "health"), 0.5);
    Set(nullptr, "health", 0);
    EXPECT_EQ(Runs(kNoMoreHealth), 1);
    Set(nullptr, "score", 2.5);
    EXPECT_EQ(Get(nullptr, "score"), 2);
}

TEST_F(GlobalVariables, RoomSpeedBelowOneIsReportedAndRefused)
{
    room->speed = 30;
    EXPECT_FALSE(Set(nullptr, "room_speed", 0.5));
    EXPECT_NE(std::string(Error_GetLastText()).find("Trying to set the room speed to a value <= 0."), std::string::npos);
    EXPECT_EQ(room->speed, 30);
    // In the older format 0.6 passes the test and truncates to 0.
    EXPECT_TRUE(Set(nullptr, "room_speed", 0.6));
    EXPECT_EQ(room->speed, 0);
    EXPECT_TRUE(Set(nullptr, "room_speed", 60.7));
    EXPECT_EQ(Get(nullptr, "room_speed"), 60);
}

TEST_F(GlobalVariables, RoomRecordIndexOutsideTheEightMeansRecordZero)
{
    for (const char* name : {"view_xview", "background_x"}) {
        for (int32_t index : {INT32_MIN, 9, -1}) {
            // Record 0 is zeroed before each write, so the 12.5 read back cannot be left over from
            // the previous index. INT32_MIN is also what the helpers pass when no index is given.
            Set(nullptr, name, 0, 0);
            Set(nullptr, name, 12.5, index);
            EXPECT_EQ(Get(nullptr, name, 0), 12.5) << name << "[" << index << "]";
        }
    }
    // Index 3 is within the eight, so the write reaches that record, with the border cut from 2.5
    // to 2.
    Set(nullptr, "view_hborder", 2.5, 3);
    EXPECT_EQ(room->views[3].hborder, 2);
    Set(nullptr, "background_visible", 0.5, 1);
    EXPECT_FALSE(room->backgrounds[1].visible);
    EXPECT_EQ(Get(nullptr, "background_width", 0), 0);
}

TEST_F(GlobalVariables, InstanceListCountsEveryActiveInstance)
{
    EXPECT_EQ(Get(nullptr, "instance_id", 0), -4);
    EXPECT_EQ(Get(nullptr, "instance_count"), 0);
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    // An instance marked destroyed is still counted and listed. Positions past the list read as
    // -4.
    b->m_destroyed = 1;
    EXPECT_EQ(Get(nullptr, "instance_count"), 2);
    EXPECT_EQ(Get(nullptr, "instance_id", 0), a->m_id);
    EXPECT_EQ(Get(nullptr, "instance_id", 1), b->m_id);
    EXPECT_EQ(Get(nullptr, "instance_id", 2), -4);
}

TEST_F(GlobalVariables, StoresThatRefuseOrResetTheirValue)
{
    // The transition kind reads 0 whatever was stored. Key 300 and button 4 are refused, and the
    // earlier values stay.
    Set(nullptr, "transition_kind", 5);
    EXPECT_EQ(Get(nullptr, "transition_kind"), 0);
    Set(nullptr, "keyboard_key", 65);
    Set(nullptr, "keyboard_key", 300);
    EXPECT_EQ(Get(nullptr, "keyboard_key"), 65);
    Set(nullptr, "mouse_button", 2);
    Set(nullptr, "mouse_button", 4);
    EXPECT_EQ(Get(nullptr, "mouse_button"), 2);
    Set(nullptr, "show_score", 0.5);
    EXPECT_EQ(Get(nullptr, "show_score"), 0);
    EXPECT_TRUE(RunState_Get().captionChanged);
    EXPECT_FALSE(Set(nullptr, "fps", 10));
}

TEST_F(GlobalVariables, CaptionsAreCopiedOnEveryRead)
{
    RValue text = vt::Str("Points: ");
    ASSERT_TRUE(Variable_Set(nullptr, vars::Id("caption_score"), INT32_MIN, &text));
    // Released before the reads, so the caption must survive without the caller's value.
    RValue_Release(&text);
    RValue first, second;
    RValue_SetUndefined(&first);
    RValue_SetUndefined(&second);
    Variable_Get(nullptr, vars::Id("caption_score"), INT32_MIN, &first);
    Variable_Get(nullptr, vars::Id("caption_score"), INT32_MIN, &second);
    EXPECT_EQ(vt::Text(first), "Points: ");
    EXPECT_EQ(vt::Text(second), "Points: ");
    // Each read hands out a string of its own, so both results need their own release.
    EXPECT_NE(first.pStr, second.pStr);
    RValue_Release(&first);
    RValue_Release(&second);
    EXPECT_EQ(RunState_Get().captionScore, "Points: ");
}

TEST_F(GlobalVariables, FontPageSizeIsA64BitValue)
{
    // 2 to the 40th would be lost in 32 bits, but a real holds it exactly, so the kind is checked
    // along with the value.
    RValue big = vt::Int64(int64_t(1) << 40);
    ASSERT_TRUE(Variable_Set(nullptr, vars::Id("font_texture_page_size"), INT32_MIN, &big));
    RValue out;
    RValue_SetUndefined(&out);
    Variable_Get(nullptr, vars::Id("font_texture_page_size"), INT32_MIN, &out);
    EXPECT_EQ(RValue_Kind(&out), uint32_t(VALUE_INT64));
    EXPECT_EQ(out.v64, int64_t(1) << 40);
    // Leaves a modest size behind, so the huge one does not carry over.
    RValue thousand = vt::Real(1024);
    Variable_Set(nullptr, vars::Id("font_texture_page_size"), INT32_MIN, &thousand);
}

namespace {
// Time moves only when the test adds to this.
int64_t s_clock = 0;
int64_t FakeClock()
{
    return s_clock;
}
void NoSleep(int64_t) {}
} // namespace

// fps_real is the overlay's measure of the last shown frame; before the
// overlay has ended a frame (a run without a display) it is the main loop's.
TEST_F(GlobalVariables, RealFrameRateComesFromTheOverlayOnceItMeasures)
{
    // The source is replaced before Timer_Init so that the timer starts from the fake clock.
    Timer_SetSource(&FakeClock, &NoSleep);
    Timer_Init();
    DebugOverlay_Reset();
    Frame_Get().realFps = 40.0f;
    EXPECT_DOUBLE_EQ(Get(nullptr, "fps_real"), 40.0);
    DebugOverlay_BeginFrame();
    // The clock counts microseconds: 20000 for one frame gives 1000000 / 20000 = 50 frames a
    // second, distinct from the main loop's 40.
    s_clock += 20000;
    DebugOverlay_EndFrame();
    EXPECT_DOUBLE_EQ(Get(nullptr, "fps_real"), 50.0);
    DebugOverlay_Reset();
    Frame_Get().realFps = 0;
    Timer_SetSource(nullptr, nullptr);
    Timer_Init();
}

}  // namespace BuiltinVar_Global_test
