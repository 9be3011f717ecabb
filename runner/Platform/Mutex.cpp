/*
 * Wraps a heap-allocated recursive mutex; a null pointer marks a destroyed lock, and Create
 * allocates only then, so repeating it keeps the current mutex.
 */
#include "Platform/Mutex.h"

CMutex::CMutex(const char* name)
{
    Create(name);
}

CMutex::~CMutex()
{
    Destroy();
}

CMutex* CMutex::Create(const char*)
{
    if (!m_section) m_section = new std::recursive_mutex;
    return this;
}

bool CMutex::Lock()
{
    if (!m_section) return false;
    m_section->lock();
    return true;
}

void CMutex::Unlock()
{
    if (m_section) m_section->unlock();
}

void CMutex::Destroy()
{
    delete m_section;
    m_section = nullptr;
}
