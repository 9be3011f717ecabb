// Try blocks of the object model inside the VM: the handler records each
// running call keeps, and the unwinding of calls and frames to the handler
// that a throw found.
//
// A throw (the object model's, through VM_BeginUnwind) marks every frame
// from the innermost to the one holding the handler; the loop of each frame
// sees the mark through its room floor when the instruction that threw has
// finished, and either moves to the handler (the frame that holds it) or
// ends (the frames inside it). Nothing of this costs a frame without a throw.
#pragma once
#include <cstdint>

struct VMFrame;

struct VMTryRecord {
    VMTryRecord* next;
    int32_t callIndex;      // the call record of the frame the block belongs to
    int32_t catchOffset;    // -1: no catch
    int32_t finallyOffset;  // -1: no finally
};

#include "Code/RValue.h"

// The VM's exception state, owned by the VM and put back by
// VM_ResetExceptionState.
struct VM_ExceptionState {
    // The value last thrown (the object model keeps it here so the VM can
    // hand it to the catch block: a catch block starts with it on top of
    // the stack).
    RValue exception{.v64 = 0, .flags = 0, .kind = VALUE_UNDEFINED};
    // Set while a throw is on its way to a handler: from the throw until
    // the frame with the handler continues there. Native callers of script
    // code stop and hand the exception on while it is set.
    bool unwinding = false;
};
extern VM_ExceptionState g_VMThrow;
// Releases the value last thrown; no throw is on its way.
void VM_ResetExceptionState();

inline RValue* VM_Exception()
{
    return &g_VMThrow.exception;
}
inline bool VM_Unwinding()
{
    return g_VMThrow.unwinding;
}
inline void VM_SetUnwinding(bool on)
{
    g_VMThrow.unwinding = on;
}

// Pushes a handler on the current call of the innermost frame; false when no
// bytecode runs.
bool VM_TryHook(int32_t catchOffset, int32_t finallyOffset);
// Removes the newest handler of the current call; nothing without one.
void VM_TryUnhook();
// Looks for a handler in the running frames, innermost first; when one
// exists, marks the frames up to it for unwinding and sets VM_Unwinding().
// False when no frame has a handler (nothing is changed).
bool VM_BeginUnwind();
// The loop's half: continues a marked frame at its handler (a catch block
// with a copy of the exception pushed), or ends it when the handler lies in
// an outer frame.
uint8_t* VM_Unwind(VMFrame* frame, uint8_t* sp);
// Frees the handler records of an ending frame.
void VM_FreeTries(VMFrame* frame);
