#include "Background/Background.h"

void Background_Shutdown() {}
void Background_InitTextures() {}

void Background_FreeAll()
{
}

bool Background_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}
