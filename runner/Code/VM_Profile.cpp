#include "Code/VM_Profile.h"

#include "Code/CCode.h"

// A call is known by its frame and the index of its record there, which is
// the record count once it is pushed less one, and once it is popped.
[[gnu::noinline, gnu::cold]] uint8_t* VM_ProfileCallBegin(const VMFrame* frame, const CCode* code, uint8_t* sp)
{
    g_Profiler.BeginCall(code->m_index, frame, frame->callCount - 1);
    return sp;
}

[[gnu::noinline, gnu::cold]] uint8_t* VM_ProfileCallEnd(const VMFrame* frame, uint8_t* sp)
{
    g_Profiler.EndCall(frame, frame->callCount);
    return sp;
}
