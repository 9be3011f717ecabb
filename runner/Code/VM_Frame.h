// The state of one running VM_RunCode: its stack block, the current code and
// the records of the script calls and with-blocks active inside it.
//
// The stack grows downward from the end of the block. Call records and
// with records are kept beside the stack rather than in it: they hold
// pointers, and malformed bytecode must not be able to overwrite them. The
// entries a call leaves on the stack (its arguments) are where the callee's
// stack begins; the callee can never pop above its `ceiling`.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/VMBuffer.h"

class CCode;
class CInstance;
class ZuObjectBase;

// The caller's state saved by a script call (word 10 of the on-stack form,
// an owned object, is always null and not kept).
struct VMCallRecord {
    int32_t pc;
    int32_t cursor;  // the decoded instruction at pc
    int32_t argumentCount;
    CInstance* self;
    CInstance* other;
    VMBuffer* buffer;  // null in the outermost record
    VMBuffer* debugLines;
    const char* source;
    const char* name;
    int32_t localsSupplied;
    ZuObjectBase* locals;
    // Positions in the stack block; growth of the block moves them with
    // it (VM_ReserveSlow).
    RValue* arguments;    // caller's argument pointer
    uint8_t* ceiling;     // caller's pop limit
    uint8_t* calleeArgs;  // the callee's arguments (start)
    uint8_t* returnTo;    // stack pointer after the callee's arguments
    int32_t calleeArgumentCount;
    int32_t withCount;         // with records open when the call began
};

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
    // taken from jumpFrom in jumpBuffer, it lands at jumpPc / jumpCursor.
    const VMBuffer* jumpBuffer;
    int32_t jumpFrom;
    int32_t jumpPc;
    int32_t jumpCursor;
};

struct VMFrame {
    VMFrame* child = nullptr;
    VMFrame* previous = nullptr;
    uint8_t* block = nullptr;
    int32_t stackSize = 0;
    bool blockFromPool = false;
    uint8_t* ceiling = nullptr;  // entries end here for the current call
    // One tag per 4-byte word of the block (VM_Stack.h): which words start a
    // value or a string entry, so malformed code cannot read data as one.
    uint8_t* tags = nullptr;
    // Type of the entry a ret left at the outermost level (-1: none).
    int32_t resultType = -1;

    int32_t localsSupplied = 0;
    ZuObjectBase* locals = nullptr;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    RValue* arguments = nullptr;
    int32_t argumentCount = 0;

    const uint8_t* code = nullptr;
    VMBuffer* buffer = nullptr;
    const char* codeName = "";
    VMBuffer* debugLines = nullptr;
    const char* source = "";
    int32_t pc = 0;
    int32_t cursor = 0;
    int32_t callDepth = 0;
    int32_t codeLength = 0;
    int32_t validLength = 0;
    int32_t instructionOffset = 0;
    const VMDecoded* decoded = nullptr;
    int32_t* index = nullptr;

    // Set by a fault that the frame cannot go on from; the loop then ends.
    bool stopped = false;

    VMCallRecord* calls = nullptr;  // [0] is the outermost record
    int32_t callCount = 0;
    int32_t callCapacity = 0;
    VMWithRecord* withs = nullptr;
    int32_t withCount = 0;
    int32_t withCapacity = 0;
};

// The innermost running frame (null when no bytecode runs).
extern VMFrame* g_VMCurrentFrame;
// The current call's arguments (16-byte values) and their count.
extern RValue* g_VMArguments;
extern int32_t g_VMArgumentCount;
// A call from outside the VM passes its arguments (and puts the caller's
// back after).
void VM_SetArguments(RValue* arguments, int32_t count);
// Branches executed, over all runs.
extern uint32_t g_VMBranchCount;
// Trace flag ("-trace"): script calls are printed on the debug console.
extern bool g_VMTrace;
// Instruction dump before each run (no option sets it).
extern bool g_VMDumpInstructions;
// Branches left before the VM stops the running code (0: no limit); for
// harnesses that run code that may never end.
extern int64_t g_VMBranchBudget;

// Ends the frame: the loop stops after the current instruction; the open
// calls are unwound by VM_RunCode.
void VM_StopFrame(VMFrame* frame);
