/*
 * Checks FrameTimer's stepping and rate against a hand-set clock: FakeClock routes the Timer
 * functions to g_now, which each test sets before calling Update.
 */
#include <gtest/gtest.h>

#include "Platform/Timer.h"
#include "Platform/FrameTimer.h"

namespace FrameTimer_test {

namespace {
int64_t g_now = 0;
int64_t Clock()
{
    return g_now;
}
void Sleep(int64_t us)
{
    g_now += us;
}
struct FakeClock {
    FakeClock()
    {
        g_now = 0;
        Timer_SetSource(&Clock, &Sleep);
        Timer_Init();
    }
    ~FakeClock()
    {
        // Unhooks the fake functions so that later tests do not read g_now.
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
    }
};
} // namespace

TEST(FrameTimer, WithARateAdvancesOnePeriodPerUpdate)
{
    FakeClock clock;
    g_now = 5000;
    FrameTimer t;
    t.SetFps(60.0);
    EXPECT_EQ(t.lastTime, 5000);
    g_now = 999999;  // the clock does not matter with a rate
    t.Update();
    // 1000000 / 60 = 16666.67 microseconds, with the fraction dropped.
    EXPECT_EQ(t.lastDelta, 16666);
    EXPECT_EQ(t.lastTime, 5000 + 16666);
    t.paused = 1;
    t.Update();
    // The paused update adds nothing: the total is still one period.
    EXPECT_EQ(t.accumulated, 16666);
    EXPECT_DOUBLE_EQ(t.GetFps(), 60.0);
}

TEST(FrameTimer, WithoutARateFollowsTheClock)
{
    FakeClock clock;
    FrameTimer t;
    t.SetFps(0.0);
    EXPECT_EQ(t.lastTime, 0);
    EXPECT_DOUBLE_EQ(t.GetFps(), 30.0);  // no delta yet
    g_now = 20000;
    t.Update();
    g_now = 45000;
    t.Update();
    EXPECT_EQ(t.lastDelta, 25000);
    // Both updates add up: 20000 + 25000.
    EXPECT_EQ(t.accumulated, 45000);
    // From the last delta alone: 1000000 / 25000.
    EXPECT_DOUBLE_EQ(t.GetFps(), 40.0);
    t.Reset();
    EXPECT_EQ(t.accumulated, 0);
    EXPECT_EQ(t.lastDelta, 0);
}

}  // namespace FrameTimer_test
