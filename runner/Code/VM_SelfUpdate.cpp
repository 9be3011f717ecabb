#include "Code/VM_SelfUpdate.h"

#include "Code/VM_BranchCount.h"
#include "Code/VM_CompareDecide.h"
#include "Code/VM_ConstantPush.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_InstanceVariables.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Stack.h"

namespace {

// The frame's offsets those after the last step, as the loop leaves them.
inline void PassTo(VMFrame* frame, const VMDecoded& last)
{
    frame->instructionOffset = last.pc;
    frame->pc = last.nextPc;
    frame->cursor = last.nextCursor;
}

uint32_t VariableId(const uint8_t* operand)
{
    return VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
}

enum class By { Variable, Immediate, Constant };

// The constant a push made a value names (push.i, push.i with an int32
// operand, push.d, each with its conversion).
double ConstantOf(const VMDecoded& push)
{
    switch (VM_Type1(push.word)) {
    case VMT_DOUBLE: return push.operand ? VM_Load<double>(push.operand) : 0;
    case VMT_INT: return push.operand ? VM_Load<int32_t>(push.operand) : 0;
    default: return VM_Immediate(push.word);
    }
}

// Runs at the first push; the loop has moved on to the second. steps[0] is
// the operand's push, then its conversion (a constant's), the operator and
// the store.
template <By kBy>
uint8_t* SelfUpdate(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    constexpr int kOperator = kBy == By::Constant ? 2 : 1;
    const VMDecoded* steps = &frame->decoded[frame->cursor];
    const VMDecoded& store = steps[kOperator + 1];
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    double a;
    if (self && reinterpret_cast<uintptr_t>(sp - 16) >= frame->roomFloor &&
        VM_ReadInstanceReal(self, VariableId(operand), &a)) {
        {
            double by = 0;
            bool real = true;
            if constexpr (kBy == By::Variable) {
                real = VM_ReadInstanceReal(self, VariableId(steps[0].operand), &by);
            } else if constexpr (kBy == By::Immediate) {
                by = VM_Immediate(steps[0].word);
            } else {
                by = ConstantOf(steps[0]);
            }
            if (real) {
                const bool add = VM_Opcode(steps[kOperator].word) == OP_ADD;
                RValue sum;
                RValue_SetReal(&sum, add ? a + by : a - by);
                const uint32_t id = VariableId(store.operand);
                if (id >= 100000u) {
                    // The slot was read as a real just now: it still is one.
                    RValue_SetReal(&self->m_slots[id - 100000u], sum.val);
                    PassTo(frame, store);
                    return sp;
                }
                // A built-in: its store, with its setter and its messages.
                PassTo(frame, store);
                return VM_SelfStoreRealFast(store.word, sp, store.operand, frame, sum.val);
            }
        }
    }
    return VM_SelfPushFast(word, sp, operand, frame);
}

// What follows a compare that its step takes too: nothing (the bool is
// pushed for the next instruction), a bt or bf that it decides, or a b
// (the `a || b` of a compiler: `b test`, where test is a bt or bf of the
// bool) taken, and the bt or bf at its target decided.
enum class Then { Push, BranchTrue, BranchFalse, Branch };

// The test at a taken branch's target decided with the bool that lies on
// the stack as the branch leaves it: a bt or bf passed over or taken as it
// would be. Anything else at the target gets the bool pushed and runs as
// the loop's next instruction.
[[gnu::always_inline]] inline uint8_t* DecideAtTarget(bool truth, uint8_t* sp, VMFrame* frame)
{
    const VMDecoded& test = frame->decoded[frame->cursor];
    if (test.handler != &BranchTrue && test.handler != &BranchFalse)
        return VM_PushData<int32_t>(frame, sp, truth ? 1 : 0);
    PassTo(frame, test);
    if (!VM_CountBranch(frame)) return sp;
    if (truth == (test.handler == &BranchTrue)) return VM_BranchTo(test.word, sp, frame);
    return sp;
}

// `x < 0`, `hp == 100`: self's variable compared with a constant (push.i,
// push.i with an int32 operand, or push.d made a value), the bool pushed as
// the compare leaves it, or the branch after it taken or not as that branch
// would with the bool (the branch counted alike). steps[kCompare] is the
// compare.
template <int kCompare, Then kThen>
uint8_t* SelfCompare(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const VMDecoded* steps = &frame->decoded[frame->cursor];
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    double a;
    if (self && reinterpret_cast<uintptr_t>(sp - 16) >= frame->roomFloor &&
        VM_ReadInstanceReal(self, VariableId(operand), &a)) {
        {
            const VMDecoded& compare = steps[kCompare];
            const bool truth = VM_CompareDecide(int(VM_Mode(compare.word)), a - ConstantOf(steps[0]), false);
            if constexpr (kThen == Then::Push) {
                PassTo(frame, compare);
                return VM_PushData<int32_t>(frame, sp, truth ? 1 : 0);
            } else {
                const VMDecoded& branch = steps[kCompare + 1];
                PassTo(frame, branch);
                if (!VM_CountBranch(frame)) return sp;
                if constexpr (kThen == Then::Branch) {
                    VM_BranchTo(branch.word, sp, frame);
                    // (A target outside the code stopped the frame; the end
                    // of the code ends the run with the bool left.)
                    if (frame->stopped) return sp;
                    if (frame->pc >= frame->codeLength) return VM_PushData<int32_t>(frame, sp, truth ? 1 : 0);
                    return DecideAtTarget(truth, sp, frame);
                }
                if (truth == (kThen == Then::BranchTrue)) return VM_BranchTo(branch.word, sp, frame);
                return sp;
            }
        }
    }
    return VM_SelfPushFast(word, sp, operand, frame);
}

bool RunsOn(const VMDecoded* d, int count)
{
    for (int k = 0; k + 1 < count; ++k)
        if (d[k].nextCursor != d[k + 1].nextCursor - 1 || d[k].nextPc != d[k + 1].pc) return false;
    return true;
}

} // namespace

VM_HANDLER(VM_SelfUpdateByVariable)
{
    return SelfUpdate<By::Variable>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfUpdateByImmediate)
{
    return SelfUpdate<By::Immediate>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithInt)
{
    return SelfCompare<1, Then::Push>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithConstant)
{
    return SelfCompare<2, Then::Push>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithIntBranchTrue)
{
    return SelfCompare<1, Then::BranchTrue>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithIntBranchFalse)
{
    return SelfCompare<1, Then::BranchFalse>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithConstantBranchTrue)
{
    return SelfCompare<2, Then::BranchTrue>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithConstantBranchFalse)
{
    return SelfCompare<2, Then::BranchFalse>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithIntBranch)
{
    return SelfCompare<1, Then::Branch>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfCompareWithConstantBranch)
{
    return SelfCompare<2, Then::Branch>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfUpdateByConstant)
{
    return SelfUpdate<By::Constant>(word, sp, operand, frame);
}

void VM_ChooseSelfUpdates(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 3 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].nextCursor != n + 1 || d[0].handler != &VM_SelfPushFast) continue;
        const VMHandler push = d[1].handler;
        const bool pushesInt = push == &PushImmediate || (push == &Push && VM_Type1(d[1].word) == VMT_INT && d[1].operand);
        const bool pushesValue =
            push == &VM_PushImmediateAsValue || push == &VM_PushIntAsValue || push == &VM_PushRealAsValue;
        // A compare with a constant: push, compare; or push, conversion, compare.
        // A compare with a constant: push, compare; or push, conversion,
        // compare; either with the bt or bf after it.
        // (A b may have been given a fused run's handler: it is told by its
        // opcode.)
        if (pushesInt && RunsOn(d, 3) && d[2].handler == &VM_CompareRealWithInt) {
            const VMHandler then = RunsOn(d, 4) ? d[3].handler : nullptr;
            const bool jump = RunsOn(d, 4) && VM_Opcode(d[3].word) == OP_B;
            d[0].handler = then == &BranchTrue    ? &VM_SelfCompareWithIntBranchTrue
                           : then == &BranchFalse ? &VM_SelfCompareWithIntBranchFalse
                           : jump                 ? &VM_SelfCompareWithIntBranch
                                                  : &VM_SelfCompareWithInt;
            continue;
        }
        if (pushesValue && RunsOn(d, 4) && d[3].handler == &VM_CompareRealValues) {
            const bool fifth = n + 4 < buffer->instructionCount && RunsOn(d, 5);
            const VMHandler then = fifth ? d[4].handler : nullptr;
            const bool jump = fifth && VM_Opcode(d[4].word) == OP_B;
            d[0].handler = then == &BranchTrue    ? &VM_SelfCompareWithConstantBranchTrue
                           : then == &BranchFalse ? &VM_SelfCompareWithConstantBranchFalse
                           : jump                 ? &VM_SelfCompareWithConstantBranch
                                                  : &VM_SelfCompareWithConstant;
            continue;
        }
        // A constant made a value: push, conversion, operator, store.
        if (n + 4 < buffer->instructionCount && RunsOn(d, 5) &&
            pushesValue &&
            (d[3].handler == &VM_AddRealValues || d[3].handler == &VM_SubRealValues) &&
            d[4].handler == &VM_SelfStoreFast && VariableId(d[0].operand) == VariableId(d[4].operand)) {
            d[0].handler = &VM_SelfUpdateByConstant;
            continue;
        }
        if (!RunsOn(d, 4) || d[3].handler != &VM_SelfStoreFast) continue;
        // The same variable read and stored.
        if (VariableId(d[0].operand) != VariableId(d[3].operand)) continue;
        const VMHandler op = d[2].handler;
        if (d[1].handler == &VM_SelfPushFast && (op == &VM_AddRealValues || op == &VM_SubRealValues)) {
            d[0].handler = &VM_SelfUpdateByVariable;
        } else if ((d[1].handler == &PushImmediate || d[1].handler == &VM_PushImmediateAdd ||
                    d[1].handler == &VM_PushImmediateSub) &&
                   (op == &VM_AddIntToReal || op == &VM_SubIntFromReal)) {
            d[0].handler = &VM_SelfUpdateByImmediate;
        }
    }
}
