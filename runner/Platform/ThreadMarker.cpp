/*
 * Keeps one flag per thread, false until that thread sets it.
 */
#include "Platform/ThreadMarker.h"

namespace {
thread_local bool t_isMainThread = false;
}

void Thread_SetMainThreadMarker(bool isMain)
{
    t_isMainThread = isMain;
}

bool Thread_IsMainThread()
{
    return t_isMainThread;
}
