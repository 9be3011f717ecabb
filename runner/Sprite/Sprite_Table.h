// The sprite table.
#pragma once
#include <cstdint>

// The index of the sprite with exactly that name; -1 when none.
int32_t Sprite_Find(const char* name);

// Whether the index names a loaded sprite, and its frame count (0 for none).
bool Sprite_Exists(int32_t index);
int32_t Sprite_GetFrameCount(int32_t index);
