#include "Host/Host_Events.h"

#include <atomic>

namespace {
std::atomic<bool> g_quitPosted{false};
}

bool Host_PumpEvents(IHostEventSink* sink)
{
    if (g_quitPosted.exchange(false)) {
        if (sink) sink->OnQuit();
        return true;
    }
    return false;
}

void Host_PostQuit()
{
    g_quitPosted = true;
}
