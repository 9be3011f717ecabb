// The path module's start-up, main-pass and shutdown steps.
#pragma once
#include <cstddef>
#include <cstdint>

// Empties the path table (process start and shutdown).
void Path_ModuleReset();

// Main-pass reset and the PATH reader: a damaged record leaves its slot
// empty and fails the load.
void Path_ResetAll();
bool Path_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
