#include "Host/Host_KeyQueue.h"

#include <mutex>

namespace {
std::mutex s_lock;
std::vector<HostQueuedKey> s_queue;
} // namespace

void HostKeyQueue_Push(int32_t code, bool down)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_queue.push_back({code, down});
}

std::vector<HostQueuedKey> HostKeyQueue_Take()
{
    std::lock_guard<std::mutex> hold(s_lock);
    std::vector<HostQueuedKey> taken;
    taken.swap(s_queue);
    return taken;
}
