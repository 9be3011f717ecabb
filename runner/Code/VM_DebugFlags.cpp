/*
 * Defines the debugging state that VM_Debug.h reads inline; each setter writes one switch, and a
 * reset reassigns the defaults.
 */
#include "Code/VM_Debug.h"

VM_DebugState g_VMDebug;

void VM_ResetDebugState()
{
    g_VMDebug = VM_DebugState{};
}

void VM_SetInstructionTrace(bool on)
{
    g_VMDebug.flags.instructionTrace = on;
}

void VM_SetBadRefsCrash(bool crash)
{
    g_VMDebug.flags.badRefsCrash = crash;
}

void VM_SetMultithreadedGC(bool on)
{
    g_VMDebug.flags.multithreadedGC = on;
}
