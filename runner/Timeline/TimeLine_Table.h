// The timeline table.
#pragma once
#include <cstdint>

// The index of the first timeline whose name equals the text exactly; -1 when none.
int32_t TimeLine_FindByName(const char* name);
