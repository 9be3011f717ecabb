// The global-scope flag table: one byte per user slot; a 1 makes the VM's
// global-or-self scope use the global object.
#pragma once
#include <cstdint>

// 10000 zero bytes.
void Variable_ResetGlobalFlags();
void Variable_FreeGlobalFlags();
// The byte of slot id - 100000; 0 outside the table.
int32_t Variable_GetGlobalFlag(int32_t id);
int32_t Variable_GlobalFlagCount();
