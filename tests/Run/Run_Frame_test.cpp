/*
 * Checks how Run_Frame paces a game and when it runs the step, acts on room requests or stops. The
 * fixture replaces the timer's clock and sleep with fakes that share one counter, so waits are
 * exact and take no real time. Each test sets a rate, through the room's speed or the game timer,
 * runs frames and reads the wait, the recorded sleeps and the run state. The state is global, so
 * SetUp must reset it before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Archive/GameHeader.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"
#include "Run/Run_State.h"

namespace Run_Frame_test {

namespace {

int64_t g_now = 0;
std::vector<int64_t> g_sleeps;

// Every reading moves the clock on by 1 us so that the spin of a wait ends.
int64_t Clock()
{
    return ++g_now;
}
void Sleep(int64_t us)
{
    g_sleeps.push_back(us);
    g_now += us;
}

class RunFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = 10000000;
        g_sleeps.clear();
        Timer_SetSource(&Clock, &Sleep);
        Timer_Init();
        // Makes the split between sleeping and spinning known, which the expected sleep of 18000
        // depends on.
        Timer_SetSleepMargin(10);
        Switches_Get() = CommandLineSwitches{};
        Switches_Get().noAudio = true;
        Archive_SetNewerFormat(false);
        Frame_GameTimer() = FrameTimer{};
        Frame_ResetState();
        RunState_Get().running = 1;
        RunState_Get().waitingForDebugger = 0;
        Room_SetPending(RoomRequest::None);
        room.speed = 30;
        Room_SetCurrent(&room);
    }
    void TearDown() override
    {
        Room_SetCurrent(nullptr);
        RunState_Get().running = 0;
        Room_SetPending(RoomRequest::None);
        Archive_SetNewerFormat(false);
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
    }
    // Starts a frame whose step took the given time since the last wait.
    void FrameAfterStep(int64_t stepMicroseconds)
    {
        // Reading the clock moves it on by 1 us, and the added 1 allows for the next reading, the
        // one inside Run_Frame. A step of 5000 is then measured as 5000, not 5001.
        Frame_Get().frameStartTime = Timer_GetMicroseconds() + 1 - stepMicroseconds;
        Run_Frame();
    }
    CGameRoom room;
};

} // namespace

TEST_F(RunFrameTest, WaitIsThePeriodLessTheStep)
{
    FrameAfterStep(5000);
    EXPECT_EQ(Frame_Get().targetRate, 30);
    // At 30 frames a second the period is 33333 us, and 33333 - 5000 = 28333. Taking off the 10 ms
    // margin leaves 18333, of which whole milliseconds are slept.
    EXPECT_NEAR(double(Frame_Get().waitTime), 28333.0, 2.0);
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 18000);  // the sleep margin is spun
}

TEST_F(RunFrameTest, FramesPerSecondSettlesAtTheRoomSpeed)
{
    // Both start at the present, so that time before the first frame is not counted.
    Frame_Get().frameStartTime = Frame_Get().fpsWindowStart = Timer_GetMicroseconds();
    for (int i = 0; i < 100; ++i) Run_Frame();
    EXPECT_NEAR(Frame_Get().fps, 30, 1);
}

TEST_F(RunFrameTest, RoomSpeedZeroBecomesOne)
{
    // The corrected speed is written back to the room, and the period becomes a full second.
    room.speed = 0;
    FrameAfterStep(0);
    EXPECT_EQ(room.speed, 1);
    EXPECT_EQ(Frame_Get().targetRate, 1);
    EXPECT_LE(Frame_Get().waitTime, 1000000);
    EXPECT_GT(Frame_Get().waitTime, 999000);
}

TEST_F(RunFrameTest, WaitIsCappedAtOneSecond)
{
    Archive_SetNewerFormat(true);
    // The period would be 2 seconds, so the cap is what gives 1000000.
    Frame_GameTimer().SetFps(0.5);  // truncates to a rate of 0
    FrameAfterStep(0);
    EXPECT_EQ(Frame_Get().waitTime, 1000000);
}

TEST_F(RunFrameTest, GameTimerWithoutRateDoesNotWait)
{
    Archive_SetNewerFormat(true);
    Frame_GameTimer().SetFps(0.0);
    FrameAfterStep(0);
    EXPECT_EQ(Frame_Get().waitTime, 0);
    EXPECT_EQ(Frame_Get().targetRate, 60);
    EXPECT_TRUE(g_sleeps.empty());
}

TEST_F(RunFrameTest, ManualVsyncNeverSleeps)
{
    Switches_Get().manualVsync = true;
    FrameAfterStep(0);
    EXPECT_GT(Frame_Get().waitTime, 30000);  // computed, but not waited
    EXPECT_TRUE(g_sleeps.empty());
}

TEST_F(RunFrameTest, PendingRequestsActAfterTheStep)
{
    struct Case {
        int32_t request;
        uint8_t runningAfter;
        int32_t pendingAfter;
    };
    const Case cases[] = {
        {-1, 1, -1},
        {-100, 0, -100},
        {-400, 0, -400},
    };
    // Restarts and room switches end and start real rooms: the room tests
    // run them on a loaded game.
    for (const Case& c : cases) {
        // The previous case may have stopped the game, and a stopped game skips its step.
        RunState_Get().running = 1;
        Room_SetPending(c.request);
        // The return value is the room's rate of 30 while the game runs on, and 60 once it has
        // stopped.
        EXPECT_EQ(Run_Frame(), c.runningAfter ? 30 : 60) << c.request;
        EXPECT_EQ(RunState_Get().running, c.runningAfter) << c.request;
        EXPECT_EQ(Room_Pending(), c.pendingAfter) << c.request;
    }
}

TEST_F(RunFrameTest, QuitDuringTheWaitSkipsTheStep)
{
    RunState_Get().running = 0;
    // SetUp does not reset the step counter, so it is compared with its earlier value.
    const int64_t steps = RunState_Get().stepCounter;
    const int32_t frames = Frame_Get().frameCount;
    EXPECT_EQ(Run_Frame(), 60);
    EXPECT_EQ(RunState_Get().stepCounter, steps);
    EXPECT_EQ(Frame_Get().frameCount, frames);
}

TEST_F(RunFrameTest, WaitingForTheDebuggerCountsFramesWithoutSteps)
{
    RunState_Get().waitingForDebugger = 1;
    Room_SetPending(RoomRequest::EndGame);
    const int64_t steps = RunState_Get().stepCounter;
    Run_Frame();
    EXPECT_EQ(RunState_Get().stepCounter, steps);
    EXPECT_EQ(Frame_Get().frameCount, 1);
    EXPECT_EQ(RunState_Get().running, 1);  // requests wait for the step
    // TearDown leaves this flag alone.
    RunState_Get().waitingForDebugger = 0;
}

}  // namespace Run_Frame_test
