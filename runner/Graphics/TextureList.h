// The runner's texture list.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void TextureList_FreeAll();

// A texture from encoded image bytes; returns its id in the texture list.
int TextureList_CreateFromImage(const void* data, size_t size);
