// Sprites: the start-up and shutdown steps, with the table they work on.
#pragma once
#include "Sprite/Sprite_Table.h"

// Shutdown-list step; sprites hold nothing class-wide.
void SpriteClass_End();
