#include <gtest/gtest.h>

#include <vector>

#include "Platform/MessagePump.h"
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

int g_pumps = 0;
void CountPump() { ++g_pumps; }

TEST_F(TimerTest, TheSpinPumpsAsItBeginsAndThenEveryQuarterMillisecond)
{
    // Every wait takes the waiting events at least once, and a long spin
    // keeps taking them, but not at every reading of the clock.
    struct Case {
        int64_t tick, wait, margin;
        int minPumps, maxPumps;
    };
    const Case cases[] = {
        {1, 16000, 1, 4, 5},      // the 1 ms spun after the sleep
        {1, 5000, 10, 20, 21},    // spin only, 5,000 readings
        {100, 150, 10, 1, 1},     // ends at the second reading
        {1000, 9000, 10, 8, 8},   // readings further apart than the interval: each one
        {-1, 5000, 10, 1, 1},     // the clock going back ends it at once
    };
    MessagePump_Install(&CountPump);
    for (const Case& c : cases) {
        g_tick = c.tick;
        g_pumps = 0;
        Timer_SetSleepMargin(c.margin);
        Timer_Wait(c.wait);
        EXPECT_GE(g_pumps, c.minPumps) << c.tick << " " << c.wait;
        EXPECT_LE(g_pumps, c.maxPumps) << c.tick << " " << c.wait;
    }
    MessagePump_Install(nullptr);
}

}  // namespace Timer_test
