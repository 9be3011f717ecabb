// Sprite drawing entries that compiled game code calls directly.
#pragma once
#include <cstdint>

class CInstance;

void draw_self_direct(CInstance* self);
void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y);
void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour, float alpha);
