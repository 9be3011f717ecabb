// Sprites: the start-up and shutdown steps, with the table they work on.
#pragma once
#include "Sprite/Sprite_Table.h"

// Shutdown-list step; sprites hold nothing class-wide.
void SpriteClass_End();
// Textures of run-time frames once the device exists; archive sprites draw
// from the texture pages and need none.
void Sprite_InitTextures();
