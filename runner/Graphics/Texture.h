// Textures made from image files in memory.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>

void* D3DTexture_CreateFromData(const void* data, size_t length);
void D3DTexture_Free(void* texture);
void* BuiltinImage_CreateTexture(int image);
