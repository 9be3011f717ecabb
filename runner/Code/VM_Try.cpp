/*
 * Keeps a list of handler records per frame, newest first, and uses it to carry a throw to its
 * handler. Hooking and unhooking work on the innermost frame's current call. A throw runs in two
 * halves: VM_BeginUnwind picks the handler's frame and marks the frames up to it, then VM_Unwind
 * runs once for each marked frame, ending it or moving it to the handler. The exception value and
 * the unwinding flag in g_VMThrow link the halves.
 */
#include "Code/VM_Try.h"

#include "Code/VM.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Stack.h"
#include "Platform/MemoryManager.h"

VM_ExceptionState g_VMThrow;

namespace {

// Drops the records of calls that have returned (a return inside a try
// block leaves its record behind).
void DropStale(VMFrame* frame)
{
    // With two calls running, a record of index 2 or higher is stale. The walk stops at the first
    // live record, which relies on newer records never belonging to an outer call.
    while (frame->tries && frame->tries->callIndex >= VM_CallCount(frame)) {
        VMTryRecord* r = frame->tries;
        frame->tries = r->next;
        MemoryManager_Free(r);
    }
}

} // namespace

bool VM_TryHook(int32_t catchOffset, int32_t finallyOffset)
{
    VMFrame* frame = g_VMRun.currentFrame;
    if (!frame || VM_CallCount(frame) <= 0) return false;
    DropStale(frame);
    auto* r = static_cast<VMTryRecord*>(MM_Alloc(sizeof(VMTryRecord), true));
    r->next = frame->tries;
    r->callIndex = VM_CallDepth(frame);
    r->catchOffset = catchOffset;
    r->finallyOffset = finallyOffset;
    frame->tries = r;
    return true;
}

void VM_TryUnhook()
{
    VMFrame* frame = g_VMRun.currentFrame;
    if (!frame) return;
    DropStale(frame);
    VMTryRecord* r = frame->tries;
    // A newest record that belongs to an outer call stays, so an unmatched unhook can't remove the
    // caller's handler.
    if (!r || r->callIndex != VM_CallDepth(frame)) return;
    frame->tries = r->next;
    MemoryManager_Free(r);
}

bool VM_BeginUnwind()
{
    // The search finishes before any frame is marked, so a throw without a handler leaves no frame
    // pending.
    VMFrame* handler = nullptr;
    for (VMFrame* f = g_VMRun.currentFrame; f && !handler; f = f->previous) {
        DropStale(f);
        if (f->tries && !f->stopped) handler = f;
    }
    if (!handler) return false;
    for (VMFrame* f = g_VMRun.currentFrame; f; f = f->previous) {
        f->throwPending = true;
        VM_SetRoomFloor(f);
        if (f == handler) break;
    }
    g_VMThrow.unwinding = true;
    return true;
}

uint8_t* VM_Unwind(VMFrame* frame, uint8_t* sp)
{
    frame->throwPending = false;
    VM_SetRoomFloor(frame);
    DropStale(frame);
    VMTryRecord* r = frame->tries;
    // The unwinding flag stays set here, since the throw is still on its way outwards.
    if (!r) {
        // The handler lies in an outer frame: this one ends here.
        VM_StopFrame(frame);
        return sp;
    }
    while (VM_CallDepth(frame) > r->callIndex && VM_InCall(frame)) sp = VM_ReturnFromCall(sp, frame);
    DropStale(frame);
    // Catch wins over finally: offsets 40 and 80 give 40, -1 and 80 give 80, and -1 twice gives
    // -1, which faults below.
    const int32_t target = r->catchOffset >= 0 ? r->catchOffset : r->finallyOffset;
    g_VMThrow.unwinding = false;
    VMBuffer* const buffer = VM_FrameBuffer(frame);
    if (target < 0 || target > frame->codeLength || !buffer || !buffer->IsInstructionStart(target)) {
        VM_Fault(frame, "Exception handler offset lies outside the code");
        return sp;
    }
    // The load-time check does not follow a throw to its handler: what it
    // proved of this code's stack no longer holds.
    buffer->DropProofs();
    frame->pc = target;
    // The index has one entry per 4 bytes of code, so offset 40 reads entry 10.
    frame->cursor = frame->index ? frame->index[target / 4] : 0;
    if (r->catchOffset >= 0) {
        uint8_t* room = VM_Reserve(sp, frame, VM_INSTRUCTION_ROOM);
        if (!room) return sp;
        sp = room;
        RValue copy;
        RValue_Copy(&copy, &g_VMThrow.exception);
        sp = VM_PushValue(frame, sp, copy);
    }
    return sp;
}

void VM_ResetExceptionState()
{
    // The release comes first because the assignment below overwrites the value without letting go
    // of its reference.
    RValue_Release(&g_VMThrow.exception);
    g_VMThrow = VM_ExceptionState{};
}

void VM_FreeTries(VMFrame* frame)
{
    while (frame->tries) {
        VMTryRecord* r = frame->tries;
        frame->tries = r->next;
        MemoryManager_Free(r);
    }
    frame->throwPending = false;
}
