// Room templates, run-time rooms and the room order.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Room_Free();

// Main-pass reset, the ROOM reader and the prepare step.
void Room_Init();
bool Room_LoadChunk(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool Room_Prepare();
