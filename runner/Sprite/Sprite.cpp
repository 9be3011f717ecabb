/*
 * Supplies an empty shutdown step, so calling it changes nothing.
 */
#include "Sprite/Sprite.h"

void SpriteClass_End() {}
