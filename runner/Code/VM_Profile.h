// Profiler markers of the script calls that running bytecode makes: a call
// opens one under the code that made it, named by the callee's code entry,
// and its return closes it (a return, an exit, a throw or a stop that
// unwinds the call alike, since each comes back through a return path).
// While no frame is profiled a call costs one flag test, on its way out, so
// the work stays a tail call off the common path. A profiled call's record
// is marked uncommon: its return then goes the checked way, which alone
// closes markers, and the common returns test nothing.
#pragma once
#include <cstdint>

#include "Code/VM_Frame.h"
#include "Debug/Profiler.h"

class CCode;

uint8_t* VM_ProfileCallBegin(VMFrame* frame, const CCode* code, uint8_t* sp);
uint8_t* VM_ProfileCallEnd(const VMFrame* frame, uint8_t* sp);

// Last in a call, once its record is pushed: returns sp.
[[gnu::always_inline]] inline uint8_t* VM_ProfileCall(VMFrame* frame, const CCode* code, uint8_t* sp)
{
    if (g_Profiler.profilingFrame) [[unlikely]]
        return VM_ProfileCallBegin(frame, code, sp);
    return sp;
}

// Last in a checked return, once its record is popped: returns sp.
[[gnu::always_inline]] inline uint8_t* VM_ProfileReturn(const VMFrame* frame, uint8_t* sp)
{
    if (g_Profiler.profilingFrame) [[unlikely]]
        return VM_ProfileCallEnd(frame, sp);
    return sp;
}
