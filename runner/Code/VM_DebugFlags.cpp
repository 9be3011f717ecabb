#include "Code/VM_DebugFlags.h"

VMDebugFlags g_VMDebugFlags;

void VM_SetInstructionTrace(bool on)
{
    g_VMDebugFlags.instructionTrace = on;
}

void VM_SetBadRefsCrash(bool crash)
{
    g_VMDebugFlags.badRefsCrash = crash;
}

void VM_SetMultithreadedGC(bool on)
{
    g_VMDebugFlags.multithreadedGC = on;
}
