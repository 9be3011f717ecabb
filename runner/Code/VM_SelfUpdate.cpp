#include "Code/VM_SelfUpdate.h"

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

// Runs at the first push; the loop has moved on to the second. steps[0] is
// the operand's push, steps[1] the operator, steps[2] the store.
template <bool kByVariable>
uint8_t* SelfUpdate(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const VMDecoded* steps = &frame->decoded[frame->cursor];
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    RValue a, b;
    if (self && reinterpret_cast<uintptr_t>(sp - 16) >= frame->roomFloor &&
        VM_ReadInstanceVariable(self, VariableId(operand), &a)) {
        if (a.kind == VALUE_REAL) {
            double by;
            bool real = true;
            if constexpr (kByVariable) {
                real = VM_ReadInstanceVariable(self, VariableId(steps[0].operand), &b);
                if (real && b.kind != VALUE_REAL) {
                    RValue_Release(&b);
                    real = false;
                }
                by = b.val;
            } else {
                by = VM_Immediate(steps[0].word);
            }
            if (real) {
                const bool add = VM_Opcode(steps[1].word) == OP_ADD;
                RValue sum;
                RValue_SetReal(&sum, add ? a.val + by : a.val - by);
                const uint32_t id = VariableId(steps[2].operand);
                if (id >= 100000u) {
                    // The slot was read as a real just now: it still is one.
                    RValue_SetReal(&self->m_slots[id - 100000u], sum.val);
                    PassTo(frame, steps[2]);
                    return sp;
                }
                // A built-in: its store, with its setter and its messages.
                PassTo(frame, steps[2]);
                return VM_SelfStoreFast(steps[2].word, VM_PushValue(frame, sp, sum), steps[2].operand, frame);
            }
        }
        RValue_Release(&a);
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
    return SelfUpdate<true>(word, sp, operand, frame);
}

VM_HANDLER(VM_SelfUpdateByImmediate)
{
    return SelfUpdate<false>(word, sp, operand, frame);
}

void VM_ChooseSelfUpdates(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 3 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].nextCursor != n + 1 || !RunsOn(d, 4)) continue;
        if (d[0].handler != &VM_SelfPushFast || d[3].handler != &VM_SelfStoreFast) continue;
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
