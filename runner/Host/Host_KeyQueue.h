// Synthetic key events waiting for the next pump.
#pragma once
#include <cstdint>
#include <vector>

struct HostQueuedKey {
    int32_t code;
    bool down;
};

void HostKeyQueue_Push(int32_t code, bool down);
// Takes every waiting event, oldest first.
std::vector<HostQueuedKey> HostKeyQueue_Take();
