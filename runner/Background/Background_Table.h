// The background table.
#pragma once
#include <cstdint>

// The index of the first existing background whose name equals the text exactly; -1 when none.
int32_t Background_Find(const char* name);
