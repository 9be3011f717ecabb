// Room templates, run-time rooms and the room order.
#pragma once
#include <cstdint>

// The first room index whose name equals the text byte for byte (empty slots skipped); -1 when none.
int32_t Room_FindByName(const char* name);

// Shutdown step; empty until the module is built.
void Room_Free();
