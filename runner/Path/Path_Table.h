// The path table: one slot per path index, filled from the PATH chunk.
#pragma once
#include <cstdint>

class CMotionPath;

// The number of slots.
int32_t Path_GetCount();
// The index of the first existing path whose name equals the text exactly; -1 when none.
int32_t Path_Find(const char* name);
// The path at that index; null for an index out of range or an empty slot.
CMotionPath* Path_Get(int32_t index);
