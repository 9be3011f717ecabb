// Textures made from image files in memory.
#pragma once
#include <cstddef>

#include "Graphics/PlatformTexture.h"

// A texture from encoded image bytes; the image's size goes to width and
// height when given. Null when the image cannot be made into a texture.
PlatformTexture* D3DTexture_CreateFromData(const void* data, size_t length, int* width = nullptr,
                                           int* height = nullptr);
PlatformTexture* BuiltinImage_CreateTexture(int image);
