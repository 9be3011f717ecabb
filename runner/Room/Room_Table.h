// Room templates, run-time rooms and the room order.
#pragma once
#include <cstddef>
#include <cstdint>

// The first room index whose name equals the text byte for byte (empty slots skipped); -1 when none.
int32_t Room_FindByName(const char* name);

// Shutdown step; empty until the module is built.
void Room_Free();

// Main-pass reset, the ROOM reader and the prepare step.
void Room_Init();
bool Room_LoadChunk(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool Room_Prepare();
