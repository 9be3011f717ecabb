// The sprite table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Sprite_FreeAll();
void SpriteClass_End();
void Sprite_InitTextures();

// Main-pass reset and the SPRT reader.
void Sprite_Reset();
bool Sprite_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
