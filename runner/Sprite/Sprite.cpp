#include "Sprite/Sprite.h"

void SpriteClass_End() {}

void Sprite_InitTextures() {}
