// The background table.
#pragma once
#include <cstdint>

// The index of the first existing background whose name equals the text exactly; -1 when none.
int32_t Background_Find(const char* name);

// Whether the index names a loaded background, and its size in pixels (0
// for none).
bool Background_Exists(int32_t index);
int32_t Background_GetWidth(int32_t index);
int32_t Background_GetHeight(int32_t index);
