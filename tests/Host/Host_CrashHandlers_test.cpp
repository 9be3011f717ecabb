/*
 * Crashes child processes on purpose and judges them by exit code and stderr. Each death test
 * installs the handlers inside the child, so the test process keeps its own signal handling. The
 * callbacks print marker lines, and the patterns look for them to tell that the callback ran and
 * with which signal.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "Host/Host_Process.h"

namespace Host_CrashHandlers_test {

namespace {
void ReportCrash(int signal, void*)
{
    std::fprintf(stderr, "crash callback: signal %d\n", signal);
    std::fflush(stderr);
}

void CrashTwiceInCallback(int, void*)
{
    // A second fault while reporting must not loop back into the callback.
    std::fprintf(stderr, "first report\n");
    std::fflush(stderr);
    std::raise(SIGSEGV);
    std::fprintf(stderr, "unreachable\n");
}

// Recurses until the stack runs out; the volatile buffer keeps every frame
// and the volatile limit hides from the compiler that it never stops.
volatile int g_depthLimit = 1 << 30;
int Overflow(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth >= g_depthLimit) return 0;
    // Adding frame[0] after the call returns keeps this from being a tail call, which could be
    // turned into a loop that uses no more stack.
    return Overflow(depth + 1) + frame[0];
}
} // namespace

TEST(HostCrashHandlersDeathTest, SignalRunsCallbackThenExitsWithOne)
{
    // In this style the child runs the test binary afresh up to the death test, instead of going
    // on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int signal;
        const char* pattern;
    };
    // The patterns spell out Linux signal numbers. The first one also wants the native backtrace
    // after the callback's line, with any lines between.
    const Case cases[] = {
        {SIGSEGV, "crash callback: signal 11\n(.|\n)*Native backtrace:"},
        {SIGABRT, "crash callback: signal 6\n"},
        {SIGFPE, "crash callback: signal 8\n"},
        {SIGBUS, "crash callback: signal 7\n"},
        {SIGILL, "crash callback: signal 4\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                Host_InstallCrashHandlers(ReportCrash);
                std::raise(c.signal);
            },
            ::testing::ExitedWithCode(1), c.pattern);
    }
}

TEST(HostCrashHandlersDeathTest, FaultInsideTheCallbackStillExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The closing $ allows nothing after the first report: neither a second one nor the
    // "unreachable" line.
    EXPECT_EXIT(
        {
            Host_InstallCrashHandlers(CrashTwiceInCallback);
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "first report\n$");
}

// With the normal stack used up there is no room for a signal frame, so the callback's line can
// appear only if the handler runs on a stack of its own.
TEST(HostCrashHandlersDeathTest, StackOverflowIsReportedFromTheSpareStack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Host_InstallCrashHandlers(ReportCrash);
            std::printf("%d\n", Overflow(0));
        },
        ::testing::ExitedWithCode(1), "crash callback: signal 11\n");
}

}  // namespace Host_CrashHandlers_test
