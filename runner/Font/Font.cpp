/*
 * Font and text entry points with empty bodies; Font_Load reports success.
 */
#include "Font/Font.h"

void Font_Shutdown() {}
void Font_InitTextures() {}
void Text_Shutdown() {}

void Font_ResetAll()
{
}

bool Font_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}

void Text_ResetState() {}
