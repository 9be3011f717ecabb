#include <gtest/gtest.h>

#include <vector>

#include "Platform/Timer.h"

namespace Timer_test {

namespace {

// A clock that advances by a fixed tick per reading; sleeps advance it too.
int64_t g_fakeNow = 0;
int64_t g_tick = 100;
std::vector<int64_t> g_sleeps;

int64_t FakeClock()
{
    g_fakeNow += g_tick;
    return g_fakeNow;
}

void FakeSleep(int64_t us)
{
    g_sleeps.push_back(us);
    g_fakeNow += us;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fakeNow = 1000000;
        g_tick = 100;
        g_sleeps.clear();
        Timer_SetSource(&FakeClock, &FakeSleep);
        Timer_Init();
        Timer_SetSleepMargin(10);
    }
    void TearDown() override
    {
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
        Timer_SetSleepMargin(10);
    }
};

} // namespace

TEST_F(TimerTest, ClockCountsFromInit)
{
    const int64_t a = Timer_GetMicroseconds();
    const int64_t b = Timer_GetMicroseconds();
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b - a, 100);
}

TEST_F(TimerTest, CoarseSleepLeavesTheMarginToTheSpin)
{
    struct Case {
        int64_t wait, margin, expectedSleep;
    };
    const Case cases[] = {
        {16000, 10, 6000},      // 6 ms slept, the rest spun
        {9000, 10, -1},         // below the margin: spin only
        {10999, 10, -1},        // 0.999 ms above the margin truncates to none
        {25500, 4, 21000},
        {5000000, 10, 2990000}, // cut to three seconds
    };
    for (const Case& c : cases) {
        g_sleeps.clear();
        Timer_SetSleepMargin(c.margin);
        const int64_t start = Timer_GetMicroseconds();
        Timer_Wait(c.wait);
        const int64_t waited = Timer_GetMicroseconds() - start;
        if (c.expectedSleep < 0) {
            EXPECT_TRUE(g_sleeps.empty()) << c.wait;
        } else {
            ASSERT_EQ(g_sleeps.size(), 1u) << c.wait;
            EXPECT_EQ(g_sleeps[0], c.expectedSleep) << c.wait;
        }
        EXPECT_GE(waited, c.wait > 3000000 ? 3000000 : c.wait) << c.wait;
    }
}

TEST_F(TimerTest, NothingToWaitReturnsAtOnce)
{
    for (int64_t t : {int64_t(0), int64_t(-5)}) {
        const int64_t before = g_fakeNow;
        EXPECT_EQ(Timer_Wait(t), 0u);
        EXPECT_EQ(g_fakeNow, before);
    }
}

TEST_F(TimerTest, ClockGoingBackEndsTheSpin)
{
    g_tick = -1;  // every reading is earlier than the one before
    Timer_Wait(5000);
    EXPECT_TRUE(g_sleeps.empty());
}

}  // namespace Timer_test
