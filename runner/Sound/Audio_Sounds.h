// The sound assets of the audio system.
#pragma once
#include <cstdint>

// The index of the first audio asset whose name equals the text exactly; -1 when none.
int32_t Audio_FindSound(const char* name);
