// Saving the frame (or the surface set as the target) as a PNG file.
#pragma once
#include <cstdint>

// The whole client area.
void Screen_Save(const char* name);
// The part at x, y of w by h: a part off the top left is cut to the area
// and to the client's size; nothing is saved when none of it is left.
void Screen_SavePart(const char* name, int32_t x, int32_t y, int32_t w, int32_t h);
