// The search queue that every grid's wave shares: a ring of cell indices
// whose capacity (a power of two) starts at 4,096 and doubles when full,
// one slot always kept empty. It keeps its capacity between searches.
#pragma once
#include <cstdint>

void GridQueue_Clear();
void GridQueue_Push(int32_t cell);
// The oldest cell; false when the queue is empty.
bool GridQueue_Pop(int32_t* cell);
// Shutdown: the buffer goes.
void GridQueue_Free();
