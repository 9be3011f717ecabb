// A sprite's settings by index, as scripts read and change them. The
// getters answer for an existing sprite; the setters do nothing for a
// missing one. A changed origin, box or precision marks the sprite's
// instances for a new box.
#pragma once
#include <cstdint>

int32_t Sprite_GetWidth(int32_t index);
int32_t Sprite_GetHeight(int32_t index);
int32_t Sprite_GetXOffset(int32_t index);
int32_t Sprite_GetYOffset(int32_t index);
int32_t Sprite_GetBBoxMode(int32_t index);
int32_t Sprite_GetBBoxLeft(int32_t index);
int32_t Sprite_GetBBoxRight(int32_t index);
int32_t Sprite_GetBBoxTop(int32_t index);
int32_t Sprite_GetBBoxBottom(int32_t index);
bool Sprite_IsTransparent(int32_t index);
bool Sprite_IsSmooth(int32_t index);
bool Sprite_IsPreload(int32_t index);
bool Sprite_IsPrecise(int32_t index);
// The playback speed and its type; -1 with a console line for a missing sprite.
double Sprite_GetSpeedReported(int32_t index);
int32_t Sprite_GetSpeedTypeReported(int32_t index);

void Sprite_SetOffset(int32_t index, int32_t xOrigin, int32_t yOrigin);
void Sprite_SetBBoxMode(int32_t index, int32_t mode);
void Sprite_SetBBox(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom);
// A vector sprite without collision masks cannot be made precise (a runtime error).
void Sprite_SetPrecise(int32_t index, bool precise);
void Sprite_SetSpeed(int32_t index, float speed, int32_t type);
