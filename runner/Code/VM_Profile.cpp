#include "Code/VM_Profile.h"

#include "Code/CCode.h"

// A call is known by its frame and the index of its record there, which is
// the record count once it is pushed less one, and once it is popped.
// The call's record is marked uncommon, so that its return goes the checked
// way, the only one that closes a marker: the common returns need no test.
[[gnu::noinline, gnu::cold]] uint8_t* VM_ProfileCallBegin(VMFrame* frame, const CCode* code, uint8_t* sp)
{
    frame->callTop->withCount |= VM_CALL_UNCOMMON;
    g_Profiler.BeginCall(code->m_index, frame, VM_CallDepth(frame));
    return sp;
}

[[gnu::noinline, gnu::cold]] uint8_t* VM_ProfileCallEnd(const VMFrame* frame, uint8_t* sp)
{
    g_Profiler.EndCall(frame, VM_CallCount(frame));
    return sp;
}
