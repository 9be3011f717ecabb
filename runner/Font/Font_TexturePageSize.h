// The size of the texture pages that new font textures use.
#pragma once
#include <cstdint>

extern int64_t Font_TexturePageSize;  // 1024 at start

void Font_SetTexturePageSize(int64_t size);
