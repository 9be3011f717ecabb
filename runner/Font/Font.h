// Fonts and the text-drawing state.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Font_Shutdown();
void Font_InitTextures();
void Text_Shutdown();

// Main-pass reset and the FONT reader.
void Font_ResetAll();
bool Font_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
// The text-drawing state back to its start (game end).
void Text_ResetState();
