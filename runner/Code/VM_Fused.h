// Fused instructions: common runs of instructions recognised once, when a
// piece of bytecode is first indexed, and run as one step while their
// operands are of the fast kind (reals in locals, arguments and globals,
// integer constants, real elements of arrays in locals, globals and self's
// variables). Each run keeps its instructions: when an operand is of
// another kind, or the branch budget would end inside the run, the first
// instruction runs through its plain handler and the rest follow one by
// one, so results, messages and code offsets stay those of the plain loop.
#pragma once
#include <cstdint>

#include "Code/VMBuffer.h"

// Where a fused operand comes from: a local, argument or global, an integer
// constant, or an element of an array held in a local, a global or one of
// self's variables, at an index read from a local, argument or global.
enum : uint8_t {
    VM_FUSED_LOCAL = 0,
    VM_FUSED_ARGUMENT = 1,
    VM_FUSED_GLOBAL = 2,
    VM_FUSED_CONSTANT = 3,
    VM_FUSED_ELEMENT = 4,
};
// Where the array of an element operand is held.
enum : uint8_t { VM_FUSED_HOLDER_LOCAL = 0, VM_FUSED_HOLDER_GLOBAL = 1, VM_FUSED_HOLDER_SELF = 2 };

struct VMFusedOperand {
    uint8_t from = VM_FUSED_CONSTANT;
    uint8_t holder = 0;     // an element's: where its array is held
    uint8_t indexFrom = 0;  // an element's: where its index comes from (local, argument or global)
    // Byte offset of the local or global slot or argument (16 each); for an
    // element, of the slot holding the array.
    uint32_t offset = 0;
    uint32_t indexOffset = 0;  // an element's: byte offset of the index's slot or argument
    double constant = 0;       // an integer constant, as the plain handlers widen it
};

enum : uint8_t {
    // push a; push b; set.kind; bt/bf target
    VM_FUSED_COMPARE_BRANCH = 1,
    // push a; push b; add/sub/mul; pop.v.v local (or global)
    VM_FUSED_ARITHMETIC_STORE = 2,
    // b target
    VM_FUSED_BRANCH = 3,
    // push a; push b; add/sub/mul (the result stays on the stack)
    VM_FUSED_ARITHMETIC_PUSH = 4,
    // push a; push b; add/sub/mul; pop.v.v local (or global); b target
    VM_FUSED_ARITHMETIC_STORE_BRANCH = 5,
    // push a; push index; conv.v.i; pop.v.v array[index] (b is the element)
    VM_FUSED_ELEMENT_STORE = 6,
    // push a; push b; add/sub/mul; push index; conv.v.i; pop.v.v
    // array[index] (the element is the run's store target)
    VM_FUSED_ARITHMETIC_ELEMENT_STORE = 7,
};

struct VMFusedPlace;
// The locals' slot array as one run passes it to the next (count 0: not
// looked up yet, or the locals are not a plain array).
struct VMFusedSlots {
    uint8_t* slots = nullptr;
    uint64_t count = 0;  // (a full register: it passes as it is)
};
// How a run is done when the run before it goes on to it (for an end: the
// frame takes its offsets and the runner leaves).
using VMFusedRunner = uint8_t* (*)(const VMFusedPlace* at, uint8_t* sp, VMFrame* frame, VMFusedSlots slots);

// Where a run goes on: a fused run (a VMFusedOp), or the end of a chain of
// runs (dispatch 0), the place where the plain loop goes on after the run
// the runner did last.
struct VMFusedPlace {
    VMFusedRunner run = nullptr;
    // Where the frame stands before this run (for an end: where the plain
    // loop goes on) as offset and instruction number.
    int32_t pc = 0, cursor = 0;
    // Offset of the run's last instruction (for an end: of the last run's),
    // the frame's instruction offset once the run is done.
    int32_t lastPc = 0;
    // The runner's case: the shape with its operation and its operands'
    // sources (each case is compiled for them); 0 ends the runner.
    uint16_t dispatch = 0;
    // For an end: the plain loop goes on with a plain instruction, which a
    // run entered from the loop may run itself (it takes no room on the
    // stack, so the room the loop made for it is still there).
    bool direct = false;
    // Always 0: with dispatch and direct it makes one word that tells an
    // end with a plain instruction to run next (VM_RunsPlainNext).
    uint8_t spare = 0;
};
static_assert(offsetof(VMFusedPlace, direct) == offsetof(VMFusedPlace, dispatch) + 2 &&
                  offsetof(VMFusedPlace, spare) == offsetof(VMFusedPlace, dispatch) + 3,
              "dispatch, direct and spare make one word");
// Whether a place is an end whose plain instruction a run may run itself
// (dispatch 0 and direct), tested as one word.
inline bool VM_RunsPlainNext(const VMFusedPlace* place)
{
    uint32_t w;
    __builtin_memcpy(&w, &place->dispatch, 4);
    return w == 0x00010000u;
}

// One fused run. The fields the runner reads on every run come first.
struct alignas(64) VMFusedOp : VMFusedPlace {
    // Whether a cycle of runs can be reached from here (a loop made only of
    // fused runs): such runs are worth the runner that keeps its state in
    // registers.
    bool loops = false;
    uint8_t shape = 0;
    uint8_t operation = 0;  // opcode of add/sub/mul, or the comparison kind 1-6
    bool storeGlobal = false;  // the store is to a global slot, not a local one
    // Byte offset of the local or global slot stored to; for an element
    // store target, of the slot holding the array.
    uint32_t storeOffset = 0;
    // Local slots any run of the code may read or write: the runs go the
    // plain way when the locals have fewer.
    uint32_t slotsNeeded = 0;
    uint32_t storeIndexOffset = 0;  // an element store target's: byte offset of its index
    VMFusedOperand a, b;  // a is below b on the stack (the left side)
    // Where the run goes on: for a compare, `yes` when the comparison holds
    // and `no` when not; for the other shapes `yes` (a branch's target).
    // Either is a run or one of `ends`.
    const VMFusedPlace* yes = nullptr;
    const VMFusedPlace* no = nullptr;
    bool branchOnTrue = false;
    // An element store target's: where its array is held and where its
    // index comes from (as an element operand's holder and indexFrom).
    uint8_t storeHolder = 0;
    uint8_t storeIndexFrom = 0;
    // After the run, and where its branch leads (filled while matching).
    int32_t nextPc = 0, nextCursor = 0, targetPc = 0, targetCursor = 0;
    VMHandler plain = nullptr;  // the first instruction's own handler
    // The run that goes the plain way when the branch budget ends at this
    // run's branch: the run itself, or the run of its trailing b.
    const VMFusedOp* budgetOp = nullptr;
    // The ends the ways on lead to when they lead to no run.
    VMFusedPlace ends[2];
};

// Finds the fused runs of an indexed buffer (handlers, index and the
// instruction offsets `starts`, count + 1 entries, already built) and
// installs the fused runner for each first instruction (in the decoded
// form, whose operand then points at the run). buffer->fused gets one
// entry per run, with the ends it leads to; nothing when the code has no
// run.
void VM_FuseInstructions(VMBuffer* buffer, const int32_t* starts);

// The fused run whose first instruction is instruction n, or null (while
// the instruction's decoded entry still runs it).
const VMFusedOp* VM_FusedRunAt(const VMBuffer* buffer, int32_t n);

// Whether instruction n starts a loop's step (`i = i + c`, the branch back)
// that runs its head's compare in the same step when entered from the loop.
bool VM_FusedStepsIntoHead(const VMBuffer* buffer, int32_t n);
