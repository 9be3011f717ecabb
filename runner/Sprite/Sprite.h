// The sprite table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Sprite_FreeAll();
void SpriteClass_End();
void Sprite_InitTextures();
