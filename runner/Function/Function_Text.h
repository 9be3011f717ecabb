// Text-state entries that compiled game code calls directly.
#pragma once
#include <cstdint>

void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t value);
void draw_set_valign_direct(int32_t value);
