// Functions of the game's extension packages.
#pragma once
#include <cstdint>

// The id of the first extension function whose script name equals the text
// byte for byte, asking every package in order; -1 when none.
int32_t Extension_FindFunction(const char* name);
