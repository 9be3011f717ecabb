// A background's texture loaded ahead of use or unloaded, by index: the
// single forms answer 0 and print a console line for a missing background.
#pragma once
#include <cstdint>

// False when there is no such background.
bool Background_TouchTexture(int32_t index, bool unload);
int32_t Background_Prefetch(int32_t index);
// Draws what is batched first.
int32_t Background_Flush(int32_t index);
