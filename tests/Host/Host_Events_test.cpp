#include <gtest/gtest.h>

#include "Host/Host_Events.h"

namespace {
struct CountingSink : IHostEventSink {
    int quits = 0;
    void OnQuit() override { ++quits; }
};
} // namespace

// Without SDL video the pump still works: a posted quit is taken exactly once.
TEST(HostEvents, PostedQuitIsTakenOnceWithoutSdl)
{
    CountingSink sink;
    EXPECT_FALSE(Host_PumpEvents(&sink));
    Host_PostQuit();
    Host_PostQuit();
    EXPECT_TRUE(Host_PumpEvents(&sink));
    EXPECT_EQ(sink.quits, 1);
    EXPECT_FALSE(Host_PumpEvents(&sink));
    EXPECT_FALSE(Host_PumpEvents(nullptr));
    EXPECT_EQ(sink.quits, 1);
}
