// Profiler markers of the script calls that running bytecode makes: a call
// opens one under the code that made it, named by the callee's code entry,
// and its return closes it (a return, an exit, a throw or a stop that
// unwinds the call alike, since each restores the caller the same way).
// While no frame is profiled each costs one flag test.
#pragma once
#include "Code/VM_Frame.h"
#include "Debug/Profiler.h"

class CCode;

void VM_ProfileCallBegin(const VMFrame* frame, const CCode* code);
void VM_ProfileCallEnd(const VMFrame* frame);

// After the call's record is pushed.
[[gnu::always_inline]] inline void VM_ProfileCall(const VMFrame* frame, const CCode* code)
{
    if (g_Profiler.profilingFrame) [[unlikely]]
        VM_ProfileCallBegin(frame, code);
}

// After the call's record is popped.
[[gnu::always_inline]] inline void VM_ProfileReturn(const VMFrame* frame)
{
    if (g_Profiler.profilingFrame) [[unlikely]]
        VM_ProfileCallEnd(frame);
}
