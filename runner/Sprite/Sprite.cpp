#include "Sprite/Sprite.h"

void Sprite_FreeAll() {}
void SpriteClass_End() {}
void Sprite_InitTextures() {}

void Sprite_Reset()
{
}

bool Sprite_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}
