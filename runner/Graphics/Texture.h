// Textures made from image files in memory.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>

struct PlatformTexture;

// A texture from encoded image bytes; the image's size goes to width and
// height when given. Null when the image cannot be made into a texture.
PlatformTexture* D3DTexture_CreateFromData(const void* data, size_t length, int* width = nullptr,
                                           int* height = nullptr);
// Releases the device texture and the record (null is ignored).
void D3DTexture_Free(void* texture);
PlatformTexture* BuiltinImage_CreateTexture(int image);
