// Platform hooks of the operating system services.
#pragma once

void OS_SetAllowedOrientations(int landscape, int portrait, int landscapeFlipped, int portraitFlipped);
// The system's version as major * 65536 + minor; -1 when it cannot be read.
double OS_GetVersion();
// The device kind code (-1: not a specific device).
double OS_GetDeviceType();
