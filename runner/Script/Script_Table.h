// The script table: the game's named functions, addressed by index.
#pragma once
#include <cstdint>

// The index of the script with exactly that name (case-sensitive), searching
// from the last script down so that a later script hides an earlier one; -1
// when none.
int32_t Script_IndexOfName(const char* name);

// Shutdown step; empty until the module is built.
void Script_FreeAll();
