#include "Sprite/Sprite.h"

void Sprite_FreeAll() {}
void SpriteClass_End() {}
void Sprite_InitTextures() {}
