// The path table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Path_ModuleReset();

// Main-pass reset and the PATH reader.
void Path_ResetAll();
bool Path_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
