// The VM under a debugger: while VM_Debugging() is set, runs that begin go
// through a checking loop that runs every instruction through its plain
// handler (no fused runs, so each instruction is seen) and calls the hook
// before each one with the offset it stands at. The hook may wait (a
// breakpoint or a finished step); the instruction then runs as it would.
#pragma once
#include <cstdint>

#include "Code/VM_DebugFlags.h"

struct VMFrame;

using VMDebugHook = void (*)(VMFrame* frame, int32_t pc);

// The VM's debugging state, owned by the VM and put back by
// VM_ResetDebugState; read inline where a run or a call begins.
struct VM_DebugState {
    // A debugger is attached: runs go through the checking loop.
    bool debugging = false;
    // Called before each instruction of the checking loop (may be null).
    VMDebugHook hook = nullptr;
    // Trace flag ("-trace"): script calls are printed on the debug console.
    bool trace = false;
    // Instruction dump before each run (no option sets it).
    bool dumpInstructions = false;
    // The switches debug_event changes at run time.
    VMDebugFlags flags;
};
extern VM_DebugState g_VMDebug;
// Not debugging, no hook, no trace or dump, the switches as at start.
void VM_ResetDebugState();

inline bool VM_Debugging()
{
    return g_VMDebug.debugging;
}
inline void VM_SetDebugging(bool on)
{
    g_VMDebug.debugging = on;
}
inline VMDebugHook VM_DebugHook()
{
    return g_VMDebug.hook;
}
inline void VM_SetDebugHook(VMDebugHook hook)
{
    g_VMDebug.hook = hook;
}
inline const VMDebugFlags& VM_GetDebugFlags()
{
    return g_VMDebug.flags;
}
