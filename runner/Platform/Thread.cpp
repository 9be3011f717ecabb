/*
 * Runs one function on a std::thread, lets its owner stop it, and hands out thread-local slots
 * from a shared counter. Start stores the function and data before the new thread enters
 * Trampoline, which records the result and clears m_running. RequestStop sets a flag that the
 * function polls or sleeps on; Join then waits for the thread and frees the handle.
 */
#include "Platform/Thread.h"

#include <chrono>
#include <system_error>

#include "Platform/ThreadMarker.h"

CThread::CThread() : m_termMutex(new CMutex("TermMutex")) {}

CThread::~CThread()
{
    Join();
    delete m_termMutex;
}

bool CThread::Start(ThreadFunction function, void* data, int)
{
    if (m_handle) {
        // A finished thread is reaped before the next start; a live one keeps
        // its handle and the start is refused.
        if (m_running) {
            m_lastError = static_cast<int>(std::errc::device_or_resource_busy);
            return false;
        }
        Join();
    }
    m_data = data;
    m_function = function;
    // Set before the thread exists: a short function may finish at once, and setting the flag
    // afterwards would overwrite the false that Trampoline stored.
    m_running = true;
    try {
        m_handle = new std::thread(&CThread::Trampoline, this);
    } catch (const std::system_error& e) {
        m_lastError = e.code().value();
        m_running = false;
        return false;
    }
    return true;
}

void CThread::Join()
{
    if (!m_handle) return;
    if (m_handle->joinable()) m_handle->join();
    delete m_handle;
    m_handle = nullptr;
}

void CThread::RequestStop()
{
    m_termMutex->Lock();
    {
        // Holding the wake mutex keeps the store from falling between a sleeper's test of the flag
        // and its wait, where the notification would be lost.
        std::lock_guard<std::mutex> wake(m_wakeMutex);
        m_stopRequest = true;
    }
    m_termMutex->Unlock();
    m_wake.notify_all();
}

bool CThread::IsStopRequested()
{
    m_termMutex->Lock();
    bool stop = m_stopRequest;
    m_termMutex->Unlock();
    return stop;
}

void CThread::SleepUnlessStopped(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    if (milliseconds <= 0) return;
    m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopRequest.load(); });
}

void CThread::Trampoline(CThread* thread)
{
    Thread_SetMainThreadMarker(false);
    int result = thread->m_function ? thread->m_function(thread) : 0;
    // Stored before m_running turns false, so whoever reads false can read the result.
    thread->m_exitCode = result;
    thread->m_running = false;
}

void Thread_Sleep(int milliseconds)
{
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    else std::this_thread::yield();
}

namespace {
std::atomic<int> s_tlsSlotsTaken{0};
thread_local void* t_tlsSlots[kThreadTlsSlots];
} // namespace

int Thread_AllocTlsSlot()
{
    int slot = s_tlsSlotsTaken.fetch_add(1);
    if (slot >= kThreadTlsSlots) {
        // Puts the overshoot back so that failed calls do not keep raising the counter.
        s_tlsSlotsTaken = kThreadTlsSlots;
        return -1;
    }
    return slot;
}

bool Thread_SetTlsValue(int slot, void* value)
{
    if (slot < 0 || slot >= s_tlsSlotsTaken.load() || slot >= kThreadTlsSlots) return false;
    t_tlsSlots[slot] = value;
    return true;
}

void* Thread_GetTlsValue(int slot)
{
    if (slot < 0 || slot >= s_tlsSlotsTaken.load() || slot >= kThreadTlsSlots) return nullptr;
    return t_tlsSlots[slot];
}
