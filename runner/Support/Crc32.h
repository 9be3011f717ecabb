// The runner's CRC-32: the reflected polynomial 0xEDB88320, start value
// 0xFFFFFFFF and no final inversion, so every result is the complement of the
// usual CRC-32 (the empty input gives 0xFFFFFFFF). Keys of the data-structure
// maps and network packet checks depend on these exact values.
#pragma once
#include <cstddef>
#include <cstdint>

// Kept for early start-up; the tables are built at compile time.
void Crc32_Init();

uint32_t Crc32_Bytes(const void* data, size_t length);
// Over the text's bytes up to its terminating zero; 0xFFFFFFFF for null.
uint32_t Crc32_String(const char* text);
// Over eight bytes (a real's or a reference's payload), as Crc32_Bytes.
uint32_t Crc32_Eight(const void* data);
// Continues a running value over more bytes.
uint32_t Crc32_Update(const void* data, size_t length, uint32_t running);
