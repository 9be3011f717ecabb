// The global-scope flag table: one byte per user slot; a 1 makes the VM's
// global-or-self scope use the global object.
#pragma once
#include <cstdint>

// The table's size after a reset.
constexpr int32_t VARIABLE_GLOBAL_FLAG_COUNT = 10000;

// VARIABLE_GLOBAL_FLAG_COUNT zero bytes.
void Variable_ResetGlobalFlags();
void Variable_FreeGlobalFlags();
// The byte of slot id - 100000; 0 outside the table.
int32_t Variable_GetGlobalFlag(int32_t id);
int32_t Variable_GlobalFlagCount();
// Replaces the table with count bytes (a loaded game); 0 frees it.
void Variable_SetGlobalFlags(const uint8_t* flags, int32_t count);
