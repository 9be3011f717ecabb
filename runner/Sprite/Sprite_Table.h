// The sprite table.
#pragma once
#include <cstdint>

// The index of the sprite with exactly that name; -1 when none.
int32_t Sprite_Find(const char* name);
