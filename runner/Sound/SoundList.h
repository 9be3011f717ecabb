// The legacy sound list.
#pragma once
#include <cstdint>

// The index of the first existing legacy sound whose name equals the text exactly; -1 when none.
int32_t SoundList_Find(const char* name);
