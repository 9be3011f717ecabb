// The debugger's breakpoint table: up to 256 code addresses (the address of
// an instruction in a piece of bytecode, as the game structure gave them
// out), each with an optional condition. The code itself is never patched:
// the VM's checking loop looks an instruction's address up while the table
// is armed.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kBreakpointCount = 256;

struct Breakpoint {
    uint64_t address = UINT64_MAX;  // free: all ones
    std::vector<uint8_t> condition; // a code blob, empty for none
};

// Nothing when the address is in the table already or no entry is free.
void Breakpoint_Add(uint64_t address, const uint8_t* condition, int32_t conditionLength);
void Breakpoint_Remove(uint64_t address);
// The entry of that address, or null.
const Breakpoint* Breakpoint_FindByAddress(uint64_t address);
void Breakpoint_ClearAll();
// Armed: the VM stops at the addresses. Disarmed while the debugger's
// requests are read, so code they run (watches) does not stop.
void Breakpoint_ArmAll();
void Breakpoint_DisarmAll();
bool Breakpoint_Armed();
int Breakpoint_UsedCount();
// Frees every entry; start-up.
void Breakpoint_Reset();
