// The room table.
#pragma once
#include <cstdint>

// The first room index whose name equals the text byte for byte (empty slots skipped); -1 when none.
int32_t Room_FindByName(const char* name);
