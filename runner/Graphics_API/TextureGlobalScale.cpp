/*
 * Holds one program-wide scale that changes only to a power of two.
 */
#include "Graphics_API/TextureGlobalScale.h"

namespace {
int s_scale = 1;
}

int TextureGlobalScale_Get()
{
    return s_scale;
}

bool TextureGlobalScale_IsValid(int scale)
{
    // 12 & 11 is 8, refused; 8 & 7 is 0.
    return scale > 0 && (scale & (scale - 1)) == 0;
}

bool TextureGlobalScale_Set(int scale)
{
    if (!TextureGlobalScale_IsValid(scale)) return false;
    s_scale = scale;
    return true;
}

void TextureGlobalScale_Reset()
{
    s_scale = 1;
}
