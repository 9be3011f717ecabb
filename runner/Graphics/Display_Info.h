// What a game may learn about the display hardware: the adapters and the
// machine's identity as a map, and the display's density.
#pragma once
#include <cstdint>

// A new map: name, device name, driver version and identifier of each
// adapter, then the machine's identity as "udid"; answers its id.
int32_t Display_InfoMap();
// The display's dots per inch, across and down (96 when the host has no
// better answer).
float Display_GetDpiX();
float Display_GetDpiY();
