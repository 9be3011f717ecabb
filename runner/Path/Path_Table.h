// The path table.
#pragma once
#include <cstdint>

// The index of the first existing path whose name equals the text exactly; -1 when none.
int32_t Path_Find(const char* name);
