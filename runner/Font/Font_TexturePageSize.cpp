/*
 * Keeps one page size for the whole program, with no range check.
 */
#include "Font/Font_TexturePageSize.h"

namespace {
int64_t s_texturePageSize = 1024;
}

int64_t Font_GetTexturePageSize()
{
    return s_texturePageSize;
}

void Font_SetTexturePageSize(int64_t size)
{
    s_texturePageSize = size;
}
