#include "Motion/MotionGrid_Queue.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<int32_t> s_ring;
int32_t s_capacity = -1;
int32_t s_head = 0, s_tail = 0, s_count = 0;

void Grow()
{
    const int32_t capacity = s_capacity < 0 ? 4096 : s_capacity * 2;
    std::vector<int32_t> ring(size_t(capacity), 0);
    for (int32_t i = 0; i < s_count; ++i) ring[size_t(i)] = s_ring[size_t((s_head + i) & (s_capacity - 1))];
    s_ring.swap(ring);
    s_capacity = capacity;
    s_head = 0;
    s_tail = s_count;
}

} // namespace

void GridQueue_Clear()
{
    s_head = s_tail = s_count = 0;
}

void GridQueue_Push(int32_t cell)
{
    if (s_capacity < 0 || ((s_tail + 1) & (s_capacity - 1)) == s_head) Grow();
    s_ring[size_t(s_tail)] = cell;
    s_tail = (s_tail + 1) & (s_capacity - 1);
    ++s_count;
}

bool GridQueue_Pop(int32_t* cell)
{
    if (s_count == 0) return false;
    *cell = s_ring[size_t(s_head)];
    s_head = (s_head + 1) & (s_capacity - 1);
    --s_count;
    return true;
}

void GridQueue_Free()
{
    s_ring.clear();
    s_ring.shrink_to_fit();
    s_capacity = -1;
    GridQueue_Clear();
}
