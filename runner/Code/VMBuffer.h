// One piece of bytecode (a code entry of the archive, or code assembled in
// memory) with the index the execution loop runs from: one decoded
// instruction (with its pre-resolved handler) per instruction and, per
// 4-byte word, the number of the instruction starting there (0 for words
// inside operands).
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/VM_Verify.h"

struct VMAccessSite;
struct VMBuiltinSite;
struct VMBuiltinLocalsSite;
struct VMCalleeView;
struct VMFrame;
struct VMFusedOp;
// Whether offset starts an instruction of code with this index (per 4-byte
// word, the number of the instruction starting there, 0 inside operands)
// and length of whole instructions; the end counts as one.
inline bool VM_IsInstructionStartIn(const int32_t* index, int32_t validLength, int64_t offset)
{
    if (offset < 0 || offset > validLength || (offset & 3)) return false;
    return offset == validLength || offset == 0 || index[offset / 4] != 0;
}

// A VM handler: (instruction word, stack pointer, operand or null, frame)
// returning the new stack pointer.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// One instruction decoded once, when the buffer is indexed: what the loop
// would otherwise work out again on every run of it.
struct VMDecoded {
    VMHandler handler = nullptr;
    const uint8_t* operand = nullptr;  // null when no operand bytes follow
    // Where the loop goes on after it: the offset and the decoded entry of
    // the next instruction. With pc and word they lie as the frame's pc,
    // cursor, instruction offset and last word, so stepping to an
    // instruction is one 16-byte copy (VM_StepTo).
    int32_t nextPc = 0;
    int32_t nextCursor = 0;
    int32_t pc = 0;      // offset of the instruction
    uint32_t word = 0;
};
static_assert(sizeof(VMDecoded) == 32, "the loop finds an instruction by a shift");

// A call of a script by id, which its decoded operand points to: the
// operand word as in the code (the function id, so the site reads as the
// operand it replaces), and the view of the script's code the call last
// found valid. The view holds while the code generation
// (g_Code.codeGeneration) is the one it was found in: freeing code or a
// buffer, binding code to a script again and changing the script table all
// move the generation on.
struct VMCallSite {
    uint32_t operand = 0;
    uint32_t generation = 0;  // 0: no view found yet (the generation is never 0)
    const VMCalleeView* view = nullptr;
    // The view's first decoded instruction, found with it: the call steps
    // to it without first reading the view's cursor and entries.
    const VMDecoded* first = nullptr;
};

// A method call (VM_ChooseMethodCalls), which its call.v's decoded operand
// points to: the function object the call last found and the view of its
// script's code, found valid for the function (a script function, not
// bound, taking the call's arguments) while the code generation and the
// count of deleted function objects stay those it was found in. `function`
// starts as the site's own address, which no object has.
struct VMMethodSite {
    const void* function = this;
    const VMCalleeView* view = nullptr;
    uint32_t generation = 0;
    uint32_t functionsFreed = 0;
    const VMDecoded* first = nullptr;  // the view's first decoded instruction
};

struct VMBuffer {
    VMBuffer() = default;
    // Code that stays owned by its holder (the archive image).
    VMBuffer(const uint8_t* code, int32_t bytes) : data(code), length(bytes) {}
    ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    const uint8_t* data = nullptr;
    int32_t length = 0;  // bytes
    int32_t localsCount = 0;
    int32_t argumentCount = 0;
    bool ownsCode = false;  // data was allocated through the memory manager

    // Per instruction (count + 1 entries, the last a stop), its decoded
    // form with the handler the loop runs (fused runs included).
    VMDecoded* decoded = nullptr;
    int32_t* index = nullptr;
    // The fused runs and the ends they lead to (see VM_Fused.h); the first
    // instruction of a run finds it through its decoded operand. Null when
    // the code has none.
    VMFusedOp* fused = nullptr;
    int32_t instructionCount = 0;
    // The sites of property accesses and direct builtin calls (see
    // VM_Properties.h), which their decoded operands point to. Null when
    // the code has none.
    VMAccessSite* sites = nullptr;
    // The sites of builtin calls by a row's direct form (see
    // VM_BuiltinSite.h), which their decoded operands point to.
    VMBuiltinSite* builtinSites = nullptr;
    // The same calls made from their arguments' pushes (VM_BuiltinSite.h).
    VMBuiltinLocalsSite* builtinLocalsSites = nullptr;
    // The sites of script calls by id (decoded operands point to them).
    VMCallSite* callSites = nullptr;
    // The sites of method calls (their call.v's decoded operands point to
    // them).
    VMMethodSite* methodSites = nullptr;
    // Offset of the first instruction that does not fit in the code (a
    // truncated word or operand); length when every instruction fits.
    int32_t validLength = 0;

    // Instructions whose stack operands the load-time check proved to be
    // values on every path from `provenFrom`, the one start the proof holds
    // for: calls of a script by id (their arguments), add.v.v and sub.v.v
    // (their operands) and ret.v (its result). Their decoded handlers skip
    // the checks of those entries. A run from another start, or a landing
    // the check does not follow (a catch), drops them for good.
    int32_t* provenSteps = nullptr;  // offsets, memory-manager block
    int32_t provenCount = 0;
    int32_t provenFrom = -1;
    bool proofsDropped = false;

    // Builds the decoded instructions and the instruction index once.
    void BuildIndex();
    // Keeps the proofs of a check from start (a second start drops them).
    void SetProofs(int32_t start, const VMVerifyProofs& proofs);
    void DropProofs();
    // Whether a run from start may use the proofs as they stand.
    bool ProofsHoldFrom(int32_t start) const { return provenCount == 0 || start == provenFrom; }
    // Whether offset starts an instruction (or is the end of the code).
    bool IsInstructionStart(int32_t offset) const { return VM_IsInstructionStartIn(index, validLength, offset); }

private:
    VMDecoded* DecodedAt(int32_t offset);
    void GiveCallSites();
    void InstallProofs();
};

// The handler an instruction runs with outside fused runs and call or
// return shapes (operand: the bytes after the word, or null).
VMHandler VM_PlainHandler(uint32_t word, const uint8_t* operand);

// Bytes of the operand that follows a word of that first type code.
size_t VM_OperandSize(uint32_t typeCode);
// Bytes of a stack entry of a type code: 8 for .d, .l and .s (a record
// pointer), 16 for .v, 4 for .f, .i and .b, 0 for others.
inline int32_t VM_EntrySize(uint32_t typeCode)
{
    constexpr int8_t kEntryBytes[16] = {8, 4, 4, 8, 4, 16, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return typeCode < 16 ? kEntryBytes[typeCode] : 0;
}
// Length of the instruction at code (4 + operand).
// (Every instruction goes through this; a table keeps it free of calls.)
inline int32_t VM_InstructionLength(uint32_t word)
{
    constexpr uint8_t kOperandBytes[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    return 4 + ((word & 0x40000000u) ? kOperandBytes[(word >> 16) & 0xF] : 0);
}
