// Platform hooks of the operating system services.
#pragma once
#include <string>

void OS_SetAllowedOrientations(int landscape, int portrait, int landscapeFlipped, int portraitFlipped);
// The system's version as major * 65536 + minor; -1 when it cannot be read.
double OS_GetVersion();
// The device kind code (-1: not a specific device).
double OS_GetDeviceType();
// The user's language code from the environment's locale ("--" when it is
// not one the table knows); a fixed text.
const char* OS_GetLanguage();
// The user's country code from the environment's locale; empty when the
// locale names none.
std::string OS_GetRegion();
bool OS_IsNetworkConnected();
