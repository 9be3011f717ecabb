/*
 * Holds the cells a grid search has numbered but not yet expanded, oldest first. Push writes at
 * the tail and Pop reads at the head, both wrapping by a mask, and Grow runs before the two ends
 * could meet.
 */
#include "Motion/MotionGrid_Queue.h"

#include <cstddef>
#include <vector>

namespace {

// The ring of cells waiting, its capacity (a power of two; -1 before the
// first push) and the read end, write end and count.
struct GridQueue_State {
    std::vector<int32_t> ring;
    int32_t capacity = -1;
    int32_t head = 0;
    int32_t tail = 0;
    int32_t count = 0;
};
GridQueue_State s_queue;

void Grow()
{
    const int32_t capacity = s_queue.capacity < 0 ? 4096 : s_queue.capacity * 2;
    std::vector<int32_t> ring(size_t(capacity), 0);
    // Copying from the head unwraps the ring, so the order survives; the old capacity must still
    // be in place for the mask.
    for (int32_t i = 0; i < s_queue.count; ++i)
        ring[size_t(i)] = s_queue.ring[size_t((s_queue.head + i) & (s_queue.capacity - 1))];
    s_queue.ring.swap(ring);
    s_queue.capacity = capacity;
    s_queue.head = 0;
    s_queue.tail = s_queue.count;
}

} // namespace

void GridQueue_Clear()
{
    s_queue.head = s_queue.tail = s_queue.count = 0;
}

void GridQueue_Push(int32_t cell)
{
    // With 4,096 slots, head 0 and tail 4095, (4095 + 1) & 4095 is 0, so the 4,096th waiting cell
    // makes the ring grow first.
    if (s_queue.capacity < 0 || ((s_queue.tail + 1) & (s_queue.capacity - 1)) == s_queue.head) Grow();
    s_queue.ring[size_t(s_queue.tail)] = cell;
    s_queue.tail = (s_queue.tail + 1) & (s_queue.capacity - 1);
    ++s_queue.count;
}

bool GridQueue_Pop(int32_t* cell)
{
    if (s_queue.count == 0) return false;
    *cell = s_queue.ring[size_t(s_queue.head)];
    s_queue.head = (s_queue.head + 1) & (s_queue.capacity - 1);
    --s_queue.count;
    return true;
}

void GridQueue_Free()
{
    s_queue = GridQueue_State{};
}
