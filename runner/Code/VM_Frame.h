// The state of one running VM_RunCode: its stack block, the current code and
// the records of the script calls and with-blocks active inside it.
//
// The stack grows downward from the end of the block. Call records and
// with records are kept beside the stack rather than in it: they hold
// pointers, and malformed bytecode must not be able to overwrite them. The
// entries a call leaves on the stack (its arguments) are where the callee's
// stack begins; the callee can never pop above its `ceiling`.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/Code_State.h"
#include "Code/RValue.h"
#include "Code/VMBuffer.h"

class CCode;
class CInstance;
class ZuObjectBase;
struct VMTryRecord;

// What a script call sets in the frame for a callee whose code starts its
// buffer, gathered once per script (CScript::m_callee). Valid while its
// generation is the code generation and the script still has that code and
// buffer: freeing a buffer or a code object moves the generation on, since
// a new one may later lie at the same address. The frame and call records
// find the code they run through a view, so a view one of them points at
// is never rewritten (VM_RetireCalleeView copies it out first).
struct VMCalleeView {
    uint32_t generation = 0;
    int32_t cursor = 0;  // the decoded instruction at offset 0
    const CCode* owner = nullptr;
    // The frame's code fields, in order: those the loop reads (code to
    // validLength), then those only reports and the debugger read.
    const uint8_t* code = nullptr;
    const VMDecoded* decoded = nullptr;
    int32_t* index = nullptr;
    int32_t codeLength = 0;
    int32_t validLength = 0;
    VMBuffer* buffer = nullptr;
    const char* name = nullptr;
    VMBuffer* debugLines = nullptr;
    const char* source = nullptr;
    // The slots of the locals object a call makes for the callee; 0 when
    // it runs without one.
    int32_t localsToMake = 0;
    // The builtin table's version (g_Code.builtinTableVersion) when the code
    // was found not to reach its locals (VM_CodeReachesLocals); 0 when it
    // may. While the table stays at that version a call makes no locals
    // object unless a debugger is attached. (Kept in the padding after
    // localsToMake: a call record holds a view.)
    uint32_t localsUnreachedAt = 0;
};
static_assert(sizeof(VMCalleeView) == 88, "a call record's size is a cheap multiple");

// The caller's state saved by a script call (word 10 of the on-stack form,
// an owned object, is always null and not kept). The caller's code is
// found through `view` (its script's view, or the frame's view of the
// outermost code); code entered without a view is copied into `saved`.
// The call depth is the count of records, and the offset of the returning
// instruction stays until the next one runs, so neither is kept.
struct VMCallRecord {
    const VMCalleeView* view;  // null: the caller's code is in `saved`
    // With records open when the call began, plus VM_CALL_UNCOMMON when the
    // return cannot take the common path whatever the callee does
    // (VM_WithFloor gives the count alone).
    int32_t withCount;
    // The frame's fields from localsSupplied to cursor, in order.
    alignas(8) int32_t localsSupplied;
    int32_t argumentCount;
    ZuObjectBase* locals;
    CInstance* self;
    CInstance* other;
    RValue* arguments;  // caller's argument pointer
    // The frame's pc and cursor.
    int32_t pc;
    int32_t cursor;  // the decoded instruction at pc
    // A position in the stack block; growth of the block moves it with it
    // (VM_ReserveSlow). The callee's arguments and their count are the
    // frame's own while the call is open (its ceiling is where they start),
    // so the record does not keep them; nor the caller's ceiling, which is
    // where the caller's arguments start.
    uint8_t* returnTo;  // stack pointer after the callee's arguments
    VMCalleeView saved;
};

// Marks a call record whose return goes the checked way: the outermost
// record, and a call whose arguments were moved to an aligned place (they
// no longer end at the return place). The common return compares the
// record's withCount with the frame's once, and so finds these and a
// with-block the callee left open in one step; it counts the arguments
// itself (at most VM_COMMON_RETURN_ARGUMENTS).
constexpr int32_t VM_CALL_UNCOMMON = 0x40000000;
inline int32_t VM_WithFloor(const VMCallRecord& r)
{
    return r.withCount & ~VM_CALL_UNCOMMON;
}
// The arguments a common return looks at without a loop or a call.
constexpr int32_t VM_COMMON_RETURN_ARGUMENTS = 4;

// Moved on whenever a code object or a VMBuffer is freed (starts at 1, so a
// new view is never valid).
inline void VM_CodeFreed()
{
    if (++g_Code.codeGeneration == 0) g_Code.codeGeneration = 1;
}
// Moved on too when a script's code, or a code object's buffer, is bound
// again without the old one being freed, and when the script table changes:
// a call site keeps the view it found (VMCallSite) only while the
// generation stays.
inline void VM_CodeBound()
{
    VM_CodeFreed();
}
// Before a view is rewritten or freed: the running frames and call records
// that find their code through it take a copy of it instead.
void VM_RetireCalleeView(const VMCalleeView* view);

// A with-block: targets still to visit and the self/other to restore.
struct VMWithRecord {
    int32_t kind;  // 0 one target, 1 a pending second target, -1 a target array
    CInstance* savedSelf;
    CInstance* savedOther;
    CInstance* pending;
    CInstance** targets;  // t0 .. tn-1, memory-manager block
    int32_t cursor;       // targets[0 .. cursor) are still to visit, last first
    int32_t callDepth;
    // The back jump of the popenv that closes the block, once checked:
    // taken from jumpFrom in the code whose decoded instructions are
    // jumpCode, it lands at jumpPc / jumpCursor.
    const VMDecoded* jumpCode;
    int32_t jumpFrom;
    int32_t jumpPc;
    int32_t jumpCursor;
};

struct VMFrame {
    VMFrame* child = nullptr;
    VMFrame* previous = nullptr;
    uint8_t* block = nullptr;
    uintptr_t roomFloor = 0;     // the loop grows the block below it; past every address once stopped
    // A common script call runs its callee's first instruction itself, as
    // the loop would, while the machine's stack pointer lies above this;
    // past every address where calls go back to the loop (before a run, and
    // under a debugger). Built with sibling calls,
    // handlers that go on into one another take no stack; without them
    // (the sanitizer builds) this bounds how deep they nest.
    uintptr_t nativeFloor = UINTPTR_MAX;
    // One tag per 4-byte word of the block (VM_Stack.h): which words start a
    // value or a string entry, so malformed code cannot read data as one.
    uint8_t* tags = nullptr;
    // tags - block / 4: a word's tag lies at tagBias + its address / 4 (one
    // subtraction less on every tag access; kept by VM_SetRoomFloor).
    uintptr_t tagBias = 0;
    int32_t stackSize = 0;
    // Type of the entry a ret left at the outermost level (-1: none).
    int32_t resultType = -1;

    // What a call record saves, from localsSupplied to cursor: 48 bytes,
    // copied at a call and back at its return as 40 bytes and the offsets.
    alignas(8) int32_t localsSupplied = 0;
    int32_t argumentCount = 0;
    ZuObjectBase* locals = nullptr;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    // The current call's arguments. Its entries end where they start (the
    // ceiling, VM_Ceiling): a call puts them there, a return puts the
    // caller's back with the rest of its state, and stack growth moves them.
    RValue* arguments = nullptr;
    // The offset and decoded entry the loop goes on with, the running
    // instruction's offset, and the running instruction's word (kept only
    // so the four are set by one copy from a decoded entry or a fused run's
    // place: nothing reads it).
    int32_t pc = 0;
    int32_t cursor = 0;
    int32_t instructionOffset = 0;
    uint32_t stepWord = 0;

    // The code fields, in a callee view's order (64 bytes). The first 32,
    // which the loop reads, are the frame's own: a common call and return
    // copy them from the view of the code they enter. The other 32 (its
    // buffer, name, line table and source) are the frame's own only while
    // it runs code without a view; with one they are the view's, and are
    // read through VM_FrameBuffer, VM_FrameCodeName, VM_FrameLines and
    // VM_FrameSource.
    const uint8_t* code = nullptr;
    const VMDecoded* decoded = nullptr;
    int32_t* index = nullptr;
    int32_t codeLength = 0;
    int32_t validLength = 0;
    VMBuffer* ownBuffer = nullptr;
    const char* ownCodeName = "";
    VMBuffer* ownDebugLines = nullptr;
    const char* ownSource = "";

    // Set by a fault that the frame cannot go on from; the loop then ends.
    bool stopped = false;
    bool blockFromPool = false;

    // [0] is the outermost record; each open script call adds one. callTop
    // is the newest (null before a run sets the records up), so the depth
    // of script calls is callTop - calls (VM_CallDepth): a call and a
    // return move one pointer and find their record without an index.
    VMCallRecord* calls = nullptr;
    VMCallRecord* callTop = nullptr;
    int32_t callCapacity = 0;
    // The common call goes the checked way once callTop's address reaches
    // this: the record before the last the limit allows (the records'
    // capacity, or 0 while calls are traced, so that every call is checked;
    // the trace switch is read when a run begins and when the records grow).
    uintptr_t callLast = 0;
    // The view of the code the frame runs (null: none; a call then copies
    // the code fields into its record), and the view of the outermost code,
    // made at the first call from it.
    const VMCalleeView* view = nullptr;
    VMCalleeView rootView;
    VMWithRecord* withs = nullptr;
    int32_t withCount = 0;
    int32_t withCapacity = 0;
    // Handlers of the try blocks open in this frame, newest first
    // (Code/VM_Try.h); a throw that found one of them sets throwPending,
    // which the loop sees through the room floor.
    VMTryRecord* tries = nullptr;
    bool throwPending = false;
};

// The frame's fields a call record mirrors lie at the same distances.
#define VM_CALL_RECORD_MIRRORS(field)                                                              \
    static_assert(offsetof(VMCallRecord, field) - offsetof(VMCallRecord, localsSupplied) ==         \
                      offsetof(VMFrame, field) - offsetof(VMFrame, localsSupplied),                 \
                  "VMCallRecord must mirror VMFrame from localsSupplied to cursor")
VM_CALL_RECORD_MIRRORS(argumentCount);
VM_CALL_RECORD_MIRRORS(locals);
VM_CALL_RECORD_MIRRORS(self);
VM_CALL_RECORD_MIRRORS(other);
VM_CALL_RECORD_MIRRORS(arguments);
VM_CALL_RECORD_MIRRORS(pc);
VM_CALL_RECORD_MIRRORS(cursor);
#undef VM_CALL_RECORD_MIRRORS
// Bytes of the frame from localsSupplied to cursor, saved as one block.
constexpr size_t VM_CALL_SAVED_BYTES = offsetof(VMFrame, cursor) + sizeof(int32_t) - offsetof(VMFrame, localsSupplied);
static_assert(VM_CALL_SAVED_BYTES == 48, "a call record saves 48 bytes");
static_assert(sizeof(VMCallRecord) == 160, "a call record's size is a cheap multiple");

// The frame's code fields lie together, as a callee view holds them.
#define VM_FRAME_MIRRORS_VIEW(frameField, viewField)                                               \
    static_assert(offsetof(VMFrame, frameField) - offsetof(VMFrame, code) ==                          \
                      offsetof(VMCalleeView, viewField) - offsetof(VMCalleeView, code),               \
                  "VMCalleeView must mirror VMFrame's code fields")
VM_FRAME_MIRRORS_VIEW(decoded, decoded);
VM_FRAME_MIRRORS_VIEW(index, index);
VM_FRAME_MIRRORS_VIEW(codeLength, codeLength);
VM_FRAME_MIRRORS_VIEW(validLength, validLength);
VM_FRAME_MIRRORS_VIEW(ownBuffer, buffer);
VM_FRAME_MIRRORS_VIEW(ownCodeName, name);
VM_FRAME_MIRRORS_VIEW(ownDebugLines, debugLines);
VM_FRAME_MIRRORS_VIEW(ownSource, source);
#undef VM_FRAME_MIRRORS_VIEW
// The code fields the loop reads, and all of them.
constexpr size_t VM_CODE_HOT_BYTES = 32;
constexpr size_t VM_CODE_BYTES = 64;
static_assert(offsetof(VMFrame, ownBuffer) - offsetof(VMFrame, code) == VM_CODE_HOT_BYTES &&
                  offsetof(VMFrame, ownSource) + 8 - offsetof(VMFrame, code) == VM_CODE_BYTES &&
                  offsetof(VMCalleeView, source) + 8 - offsetof(VMCalleeView, code) == VM_CODE_BYTES,
              "the code fields are 32 bytes the loop reads, then 32 others");
// The frame's code fields that are its view's while it has one.
inline VMBuffer* VM_FrameBuffer(const VMFrame* frame)
{
    return frame->view ? frame->view->buffer : frame->ownBuffer;
}
inline const char* VM_FrameCodeName(const VMFrame* frame)
{
    return frame->view ? frame->view->name : frame->ownCodeName;
}
inline VMBuffer* VM_FrameLines(const VMFrame* frame)
{
    return frame->view ? frame->view->debugLines : frame->ownDebugLines;
}
inline const char* VM_FrameSource(const VMFrame* frame)
{
    return frame->view ? frame->view->source : frame->ownSource;
}
// Whether offset starts an instruction of the code the frame runs (as its
// buffer's IsInstructionStart finds, from the frame's own copies of the
// buffer's valid length and index).
inline bool VM_IsInstructionStart(const VMFrame* frame, int64_t offset)
{
    return VM_IsInstructionStartIn(frame->index, frame->validLength, offset);
}
static_assert(offsetof(VMFrame, cursor) == offsetof(VMFrame, pc) + 4 &&
                  offsetof(VMFrame, instructionOffset) == offsetof(VMFrame, pc) + 8 &&
                  offsetof(VMFrame, stepWord) == offsetof(VMFrame, pc) + 12 &&
                  offsetof(VMDecoded, nextCursor) == offsetof(VMDecoded, nextPc) + 4 &&
                  offsetof(VMDecoded, pc) == offsetof(VMDecoded, nextPc) + 8 &&
                  offsetof(VMDecoded, word) == offsetof(VMDecoded, nextPc) + 12,
              "a decoded entry's offsets lie as the frame's");
// Makes d the running instruction: the frame's instruction offset is its
// offset, and the loop goes on after it.
[[gnu::always_inline]] inline void VM_StepTo(VMFrame* frame, const VMDecoded& d)
{
    __builtin_memcpy(&frame->pc, &d.nextPc, 16);
}
// The machine's stack pointer (an address in the current native frame).
[[gnu::always_inline]] inline uintptr_t VM_NativeStackPointer()
{
#if defined(__x86_64__)
    uintptr_t p;
    asm("mov %%rsp, %0" : "=r"(p));
    return p;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}
// How deep handlers that go on into one another may nest on the machine's
// stack before a call goes back to the loop.
constexpr uintptr_t VM_NATIVE_CHAIN_BYTES = 16 * 1024;
// The frame's next instruction, run as the loop would run it next, under the
// conditions a handler that goes on into the next keeps (handlers not nested
// past the machine-stack bound, the room the loop keeps, the code going on);
// else back to the loop, which also finds code that ends there.
[[gnu::always_inline]] inline uint8_t* VM_RunNextInstruction(VMFrame* frame, uint8_t* sp)
{
    if (VM_NativeStackPointer() < frame->nativeFloor || reinterpret_cast<uintptr_t>(sp) < frame->roomFloor ||
        frame->pc >= frame->validLength) [[unlikely]]
        return sp;
    const VMDecoded& d = frame->decoded[frame->cursor];
    VM_StepTo(frame, d);
    return d.handler(d.word, sp, d.operand, frame);
}
// The frame's offsets (pc, then cursor) as one word, pc in the low half, as
// a call record keeps them and a return puts them back.
inline int32_t VM_OffsetsPc(uint64_t offsets)
{
    return int32_t(uint32_t(offsets));
}
inline int32_t VM_OffsetsCursor(uint64_t offsets)
{
    return int32_t(uint32_t(offsets >> 32));
}
// The offsets the frame goes on with after the decoded entry d.
[[gnu::always_inline]] inline uint64_t VM_OffsetsAfter(const VMDecoded& d)
{
    uint64_t offsets;
    __builtin_memcpy(&offsets, &d.nextPc, 8);
    return offsets;
}
// VM_RunNextInstruction for a handler that has just stored the frame's
// offsets and its decoded entries (a return) and still holds them: the step
// is found from the registers, not read back from the frame, where the read
// would wait on those stores (every step's handler is found through the
// offsets of the one before, so such a wait lies on the whole chain).
[[gnu::always_inline]] inline uint8_t* VM_RunNextAt(VMFrame* frame, uint8_t* sp, const VMDecoded* decoded,
                                                    uint64_t offsets)
{
    if (VM_NativeStackPointer() < frame->nativeFloor || reinterpret_cast<uintptr_t>(sp) < frame->roomFloor ||
        VM_OffsetsPc(offsets) >= frame->validLength) [[unlikely]]
        return sp;
    const VMDecoded& d = decoded[VM_OffsetsCursor(offsets)];
    VM_StepTo(frame, d);
    return d.handler(d.word, sp, d.operand, frame);
}
// Where the current call's entries end: where its arguments start.
inline uint8_t* VM_Ceiling(const VMFrame* frame)
{
    return reinterpret_cast<uint8_t*>(frame->arguments);
}
// Script calls open in the frame (0 while its outermost code runs).
inline int32_t VM_CallDepth(const VMFrame* frame)
{
    return int32_t(frame->callTop - frame->calls);
}
// Whether a script call is open in the frame (VM_CallDepth > 0, without
// its division by a record's size).
inline bool VM_InCall(const VMFrame* frame)
{
    return frame->callTop > frame->calls;
}
// Call records in use, the outermost included (0 before a run sets them up).
inline int32_t VM_CallCount(const VMFrame* frame)
{
    return frame->callTop ? VM_CallDepth(frame) + 1 : 0;
}
// The VM's run state, owned by the VM and put back by VM_ResetRunState.
// The record is visible for the inline accessors below, which the loop, the
// branches and every builtin call go through.
struct VM_RunState {
    // The innermost running frame (null when no bytecode runs).
    VMFrame* currentFrame = nullptr;
    // The current call's arguments (16-byte values) and their count. While
    // a VM run is the newest call they are its innermost frame's (script
    // calls and returns inside the VM only set the frame's); a call from
    // outside the VM passes its own (VM_SetArguments), current until the
    // next run begins.
    RValue* arguments = nullptr;
    int32_t argumentCount = 0;
    bool argumentsOfFrame = false;  // the current ones are currentFrame's
    // Branches executed, over all runs.
    uint32_t branchCount = 0;
    // Branches left before the VM stops the running code (0: no limit);
    // for harnesses that run code that may never end.
    int64_t branchBudget = 0;
};
extern VM_RunState g_VMRun;
// No frame runs, no arguments, no branch counted and no budget.
void VM_ResetRunState();

inline VMFrame* VM_CurrentFrame()
{
    return g_VMRun.currentFrame;
}
inline uint32_t VM_BranchCount()
{
    return g_VMRun.branchCount;
}
inline int64_t VM_BranchBudget()
{
    return g_VMRun.branchBudget;
}
inline void VM_SetBranchBudget(int64_t branches)
{
    g_VMRun.branchBudget = branches;
}
inline RValue* VM_CurrentArguments()
{
    return g_VMRun.argumentsOfFrame && g_VMRun.currentFrame ? g_VMRun.currentFrame->arguments : g_VMRun.arguments;
}
inline int32_t VM_CurrentArgumentCount()
{
    return g_VMRun.argumentsOfFrame && g_VMRun.currentFrame ? g_VMRun.currentFrame->argumentCount
                                                            : g_VMRun.argumentCount;
}
// Which arguments are current, kept by a caller that changes them and puts
// them back after.
struct VMArgumentsState {
    RValue* arguments;
    int32_t count;
    bool ofFrame;
};
inline VMArgumentsState VM_SaveArguments()
{
    return {g_VMRun.arguments, g_VMRun.argumentCount, g_VMRun.argumentsOfFrame};
}
inline void VM_RestoreArguments(const VMArgumentsState& s)
{
    g_VMRun.arguments = s.arguments;
    g_VMRun.argumentCount = s.count;
    g_VMRun.argumentsOfFrame = s.ofFrame;
}
// Sets the frame's call limit from its records' capacity and the trace
// switch (a run begins, the records grow).
void VM_SetCallLimit(VMFrame* frame);
// A call from outside the VM passes its arguments.
void VM_SetArguments(RValue* arguments, int32_t count);

// Ends the frame: the loop stops after the current instruction; the open
// calls are unwound by VM_RunCode.
void VM_StopFrame(VMFrame* frame);
