#include "Font/Font_TexturePageSize.h"

int64_t Font_TexturePageSize = 1024;

void Font_SetTexturePageSize(int64_t size) { Font_TexturePageSize = size; }
