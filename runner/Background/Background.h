// The background table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Background_Shutdown();
void Background_InitTextures();

// Main-pass reset and the BGND reader.
void Background_FreeAll();
bool Background_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
