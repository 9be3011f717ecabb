// Fused instructions: common runs of instructions recognised once, when a
// piece of bytecode is first indexed, and run as one step while their
// operands are of the fast kind (reals in locals and arguments, integer
// constants). Each run keeps its instructions: when an operand is of
// another kind, or the branch budget would end inside the run, the first
// instruction runs through its plain handler and the rest follow one by
// one, so results, messages and code offsets stay those of the plain loop.
#pragma once
#include <cstdint>

#include "Code/VMBuffer.h"

// Where a fused operand comes from.
enum : uint8_t { VM_FUSED_LOCAL = 0, VM_FUSED_ARGUMENT = 1, VM_FUSED_CONSTANT = 2 };

struct VMFusedOperand {
    uint8_t from = VM_FUSED_CONSTANT;
    int32_t index = 0;     // local slot or argument number
    double constant = 0;   // an integer constant, as the plain handlers widen it
};

enum : uint8_t {
    // push a; push b; set.kind; bt/bf target
    VM_FUSED_COMPARE_BRANCH = 1,
    // push a; push b; add/sub; pop.v.v local
    VM_FUSED_ARITHMETIC_STORE = 2,
    // b target
    VM_FUSED_BRANCH = 3,
    // push a; push b; add/sub (the result stays on the stack)
    VM_FUSED_ARITHMETIC_PUSH = 4,
};

// The runner's case for a shape and its operands' sources (each case is
// compiled for its sources).
constexpr uint8_t VM_FusedDispatch(uint8_t shape, uint8_t a, uint8_t b)
{
    return uint8_t(shape * 9 + a * 3 + b);
}

struct VMFusedOp {
    uint8_t shape = 0;
    uint8_t dispatch = 0;  // VM_FusedDispatch of shape and operand sources
    uint8_t operation = 0;  // opcode of add/sub, or the comparison kind
    bool branchOnTrue = false;
    // The compare and branch decided without a switch on the kind: with d
    // the difference and e the epsilon, the branch is taken when
    // ((d < -e) & takeBelow | (d > e) & takeAbove) ^ flip, and for a NaN
    // difference when jumpOnNaN.
    bool takeBelow = false, takeAbove = false, flip = false, jumpOnNaN = false;
    VMFusedOperand a, b;    // a is below b on the stack (the left side)
    int32_t storeSlot = 0;
    int32_t startPc = 0;    // offset of the first instruction of the run
    int32_t branchPc = 0;   // offset of the branch instruction of the run
    int32_t nextPc = 0, nextCursor = 0;      // after the run
    int32_t targetPc = 0, targetCursor = 0;  // the branch taken
    VMHandler plain = nullptr;               // the first instruction's own handler
    // The runs at nextCursor and targetCursor (an entry whose dispatch is 0
    // when no fused run starts there: the runner then leaves).
    const VMFusedOp* nextOp = nullptr;
    const VMFusedOp* targetOp = nullptr;
};

// Finds the fused runs of an indexed buffer (handlers, index and the
// instruction offsets `starts`, count + 1 entries, already built) and
// installs VM_FusedRun for each first instruction (in the decoded form).
// buffer->fused gets count + 1 entries; those where no run starts have
// dispatch 0.
void VM_FuseInstructions(VMBuffer* buffer, const int32_t* starts);
