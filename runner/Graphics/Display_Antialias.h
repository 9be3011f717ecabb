// The antialiasing levels the graphics device supports.
#pragma once
#include <cstdint>

// The OR of 2, 4, 8 and 16 for the multisample counts the device offers;
// 0 until graphics start-up fills it.
extern int32_t Display_AntialiasFlags;
