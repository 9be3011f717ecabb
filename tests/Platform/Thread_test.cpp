/*
 * Checks a thread object that runs a function with a data pointer, reports its return value as the
 * exit code and can be asked to stop. Start hands the data to the new thread through m_data, the
 * function polls for the stop request, and Join waits until it has ended. Per-thread state, the
 * main-thread marker and the slots, is checked from two threads at a time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/Thread.h"
#include "Platform/ThreadMarker.h"

namespace Thread_test {

namespace {

// The flags start at the opposite of what the test expects, so a function that did not run cannot
// pass.
struct Probe {
    int input = 0;
    bool sawMainMarker = true;
    bool sawRunning = false;
};

int RecordAndReturn(CThread* thread)
{
    auto* probe = static_cast<Probe*>(thread->m_data);
    probe->sawMainMarker = Thread_IsMainThread();
    probe->sawRunning = thread->m_running;
    return probe->input * 2;
}

// Atomic because the worker writes these fields while the test thread may be reading started.
struct Loop {
    std::atomic<bool> started{false};
    std::atomic<int> rounds{0};
};

int LoopUntilStopped(CThread* thread)
{
    auto* loop = static_cast<Loop*>(thread->m_data);
    // Set before the first look at the stop request, so it becomes true even when the stop came
    // first and no round is run.
    loop->started = true;
    while (!thread->IsStopRequested()) {
        ++loop->rounds;
        Thread_Sleep(1);
    }
    return 7;
}

} // namespace

TEST(Thread, RunsTheFunctionOffTheMainThreadAndClearsRunning)
{
    // The marker belongs to the thread that sets it: the worker reads false while this thread
    // still reads true. It is cleared at the end so that later tests do not inherit it.
    Thread_SetMainThreadMarker(true);
    Probe probe;
    probe.input = 21;
    CThread thread;
    EXPECT_EQ(thread.m_handle, nullptr);
    thread.Join(); // nothing started: returns at once

    ASSERT_TRUE(thread.Start(RecordAndReturn, &probe));
    // Exit code and probe are read after Join, when the worker has finished writing them; 21 * 2
    // gives 42.
    thread.Join();
    EXPECT_FALSE(thread.m_running);
    EXPECT_EQ(thread.m_exitCode, 42);
    EXPECT_FALSE(probe.sawMainMarker);
    EXPECT_TRUE(probe.sawRunning);
    EXPECT_TRUE(Thread_IsMainThread());
    thread.Join(); // already joined: returns at once

    // A finished thread object can be started again.
    probe.input = 5;
    ASSERT_TRUE(thread.Start(RecordAndReturn, &probe));
    thread.Join();
    EXPECT_EQ(thread.m_exitCode, 10);
    Thread_SetMainThreadMarker(false);
}

TEST(Thread, StopRequestEndsAPollingThread)
{
    Loop loop;
    CThread thread;
    ASSERT_TRUE(thread.Start(LoopUntilStopped, &loop));
    while (!loop.started) Thread_Sleep(1);
    EXPECT_TRUE(thread.m_running);
    EXPECT_FALSE(thread.IsStopRequested());

    // A second start while the first still runs is refused and changes nothing.
    EXPECT_FALSE(thread.Start(LoopUntilStopped, &loop));
    EXPECT_NE(thread.m_lastError, 0);
    EXPECT_TRUE(thread.m_running);

    thread.RequestStop();
    thread.Join();
    EXPECT_FALSE(thread.m_running);
    EXPECT_EQ(thread.m_exitCode, 7);
}

TEST(Thread, DestroyingAStartedThreadWaitsForIt)
{
    // Declared outside the block so that it outlives the thread, whose destructor waits for the
    // function that still uses it.
    Loop loop;
    {
        CThread thread;
        ASSERT_TRUE(thread.Start(LoopUntilStopped, &loop));
        thread.RequestStop();
    }
    EXPECT_TRUE(loop.started);
}

TEST(Thread, TlsSlotsHoldOneValuePerThread)
{
    int slot = Thread_AllocTlsSlot();
    ASSERT_GE(slot, 0);
    int mine = 1;
    int theirs = 2;
    EXPECT_EQ(Thread_GetTlsValue(slot), nullptr);
    EXPECT_TRUE(Thread_SetTlsValue(slot, &mine));
    // Starts as a non-null pointer, so the null expected below must come from the new thread's own
    // empty slot.
    void* seenBefore = &mine;
    void* seenAfter = nullptr;
    std::thread other([&] {
        seenBefore = Thread_GetTlsValue(slot);
        Thread_SetTlsValue(slot, &theirs);
        seenAfter = Thread_GetTlsValue(slot);
    });
    other.join();
    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_EQ(seenAfter, &theirs);
    EXPECT_EQ(Thread_GetTlsValue(slot), &mine);

    // Valid slots run from 0 to kThreadTlsSlots - 1; outside that range a set reports false and a
    // get gives null.
    EXPECT_FALSE(Thread_SetTlsValue(-1, &mine));
    EXPECT_FALSE(Thread_SetTlsValue(kThreadTlsSlots, &mine));
    EXPECT_EQ(Thread_GetTlsValue(kThreadTlsSlots), nullptr);
}

}  // namespace Thread_test
