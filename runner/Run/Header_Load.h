// Reading the archive's header chunk into the game header.
#pragma once
#include <cstddef>
#include <cstdint>

// The pre-scan's subset of the header (before the window exists).
void Header_PreScan(const uint8_t* data, size_t size);
// The whole header (main pass). False when the chunk is too short for the
// words its version has.
bool Header_Load(const uint8_t* data, size_t size);
// Byte offset of the room order for a header version.
size_t Header_RoomOrderOffset(uint8_t version);
