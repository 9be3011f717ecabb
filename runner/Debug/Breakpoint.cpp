#include "Debug/Breakpoint.h"

namespace {

// The entries, how many hold an address, and whether the VM looks them up.
struct Breakpoint_TableState {
    Breakpoint table[kBreakpointCount];
    int used = 0;
    bool armed = true;
};
Breakpoint_TableState s_breakpoints;

} // namespace

void Breakpoint_Add(uint64_t address, const uint8_t* condition, int32_t conditionLength)
{
    if (address == UINT64_MAX || Breakpoint_FindByAddress(address)) return;
    for (Breakpoint& b : s_breakpoints.table) {
        if (b.address != UINT64_MAX) continue;
        b.address = address;
        b.condition.clear();
        if (condition && conditionLength > 0) b.condition.assign(condition, condition + conditionLength);
        ++s_breakpoints.used;
        return;
    }
}

void Breakpoint_Remove(uint64_t address)
{
    for (Breakpoint& b : s_breakpoints.table) {
        if (b.address != address || address == UINT64_MAX) continue;
        b.address = UINT64_MAX;
        std::vector<uint8_t>().swap(b.condition);
        --s_breakpoints.used;
        return;
    }
}

const Breakpoint* Breakpoint_FindByAddress(uint64_t address)
{
    if (s_breakpoints.used == 0 || address == UINT64_MAX) return nullptr;
    for (const Breakpoint& b : s_breakpoints.table)
        if (b.address == address) return &b;
    return nullptr;
}

void Breakpoint_ClearAll()
{
    // With no entry in use every entry is free already: the table is not
    // written (each start clears it, and its pages are then not copied).
    if (s_breakpoints.used == 0) return;
    for (Breakpoint& b : s_breakpoints.table) {
        b.address = UINT64_MAX;
        std::vector<uint8_t>().swap(b.condition);
    }
    s_breakpoints.used = 0;
}

void Breakpoint_ArmAll()
{
    s_breakpoints.armed = true;
}

void Breakpoint_DisarmAll()
{
    s_breakpoints.armed = false;
}

bool Breakpoint_Armed()
{
    return s_breakpoints.armed;
}

int Breakpoint_UsedCount()
{
    return s_breakpoints.used;
}

void Breakpoint_Reset()
{
    Breakpoint_ClearAll();
    s_breakpoints.armed = true;
}
