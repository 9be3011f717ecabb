// The size of the texture pages that new font textures use.
#pragma once
#include <cstdint>

// 1024 at start.
int64_t Font_GetTexturePageSize();
void Font_SetTexturePageSize(int64_t size);
