#include "Host/Host_KeyQueue.h"

#include <mutex>

namespace {
// Synthetic key events waiting for the next pump, under the lock.
struct KeyQueue {
    std::mutex lock;
    std::vector<HostQueuedKey> queue;
};

KeyQueue s_keys;
} // namespace

void HostKeyQueue_Push(int32_t code, bool down)
{
    std::lock_guard<std::mutex> hold(s_keys.lock);
    s_keys.queue.push_back({code, down});
}

std::vector<HostQueuedKey> HostKeyQueue_Take()
{
    std::lock_guard<std::mutex> hold(s_keys.lock);
    std::vector<HostQueuedKey> taken;
    taken.swap(s_keys.queue);
    return taken;
}
