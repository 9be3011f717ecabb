// Loading a texture into video memory ahead of use, and unloading it, by a
// frame's texture handle; a handle that names no texture is left alone.
#pragma once
#include <cstdint>

void TextureHandle_Prefetch(intptr_t handle);
void TextureHandle_Unload(intptr_t handle);
