// The sprite table.
#pragma once
#include <cstdint>

// The index of the sprite with exactly that name; -1 when none.
int32_t Sprite_Find(const char* name);

// Whether the index names a loaded sprite, and its frame count (0 for none).
bool Sprite_Exists(int32_t index);
int32_t Sprite_GetFrameCount(int32_t index);
// The sprite's playback speed and its type (1: frames per game frame, else
// frames per second); 0 for none.
float Sprite_GetPlaybackSpeed(int32_t index);
int32_t Sprite_GetPlaybackSpeedType(int32_t index);
