// The font table.
#pragma once
#include <cstdint>

// The index of the first existing font whose name equals the text exactly; -1 when none.
int32_t Font_Find(const char* name);
