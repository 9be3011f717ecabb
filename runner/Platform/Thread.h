// Worker threads of the runner, thread-local slots and plain sleeps.
//
// A CThread runs one thread function. Its owner stops it by setting the stop
// request (under the thread's "TermMutex"), then joins it; the function polls
// the request and returns.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Mutex.h"

class CThread;
using ThreadFunction = int (*)(CThread* thread);

class CThread {
public:
    CThread();
    // Waits for a thread that was started and not joined, then frees the lock.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts the thread function on a new thread. On failure the system error
    // is kept in m_lastError, running stays 0 and the result is false. The
    // priority is accepted for callers that pass one and is not used.
    bool Start(ThreadFunction function, void* data, int priority = 0);
    // Waits without time limit for the thread to end (at once when it has).
    void Join();

    // The owner's side of the stop request, taken under "TermMutex".
    void RequestStop();
    // The thread function's side: polled until it reads true.
    bool IsStopRequested();
    // The thread function's sleep between polls: up to the given time, and
    // over at once when a stop is requested, so that a join never waits out
    // the rest of a sleep.
    void SleepUnlessStopped(int milliseconds);

    std::thread* m_handle = nullptr; // null before start and after a failed start
    int m_lastError = 0;
    std::atomic<bool> m_stopRequest{false};
    // True from Start until the thread function returns.
    std::atomic<bool> m_running{false};
    void* m_data = nullptr;
    ThreadFunction m_function = nullptr;
    CMutex* m_termMutex = nullptr;
    // The thread function's result once it has returned.
    int m_exitCode = 0;

private:
    static void Trampoline(CThread* thread);

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};

void Thread_Sleep(int milliseconds);

// Thread-local slots: a slot index taken once is valid on every thread and
// starts out null on each. Allocation gives -1 when no slot is left.
constexpr int kThreadTlsSlots = 64;
int Thread_AllocTlsSlot();
// False for an index that was never allocated.
bool Thread_SetTlsValue(int slot, void* value);
void* Thread_GetTlsValue(int slot);
