// The runner's only lock type: a named, re-entrant lock. The owning thread may
// lock it again (callbacks re-enter the data-structure locks), and must unlock
// it as many times as it locked it.
#pragma once
#include <mutex>

class CMutex {
public:
    // The name documents the lock's role ("MemoryManagerMutex", "TermMutex",
    // "DsMutex" ...); it is not stored.
    explicit CMutex(const char* name);
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // Makes the lock usable again after Destroy.
    CMutex* Create(const char* name);
    // Enters the lock, waiting for other threads; true once held. False only
    // for a lock that has been destroyed.
    bool Lock();
    void Unlock();
    // Releases the lock itself; the owner still frees the CMutex object.
    void Destroy();

private:
    std::recursive_mutex* m_section = nullptr;
};
