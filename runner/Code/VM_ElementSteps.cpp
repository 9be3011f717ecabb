#include "Code/VM_ElementSteps.h"

#include "Code/VM_ElementAccess.h"
#include "Code/VM_Stack.h"

namespace {

// The local's index as conv.v.i makes it: a real in range, truncated.
[[gnu::always_inline]] inline bool LocalIndex(const VMFrame* frame, const uint8_t* operand, int32_t* index)
{
    const ZuObjectBase* locals = frame->locals;
    const uint32_t slot = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000;
    if (!locals || !locals->m_slots || slot >= uint32_t(locals->m_slotCount)) return false;
    const RValue* v = &locals->m_slots[slot];
    if (v->kind != VALUE_REAL || !(v->val > -2147483649.0 && v->val < 2147483648.0)) return false;
    *index = int32_t(v->val);
    return true;
}

// The access's word and operand lie in the code straight after the local's
// operand and the conversion's word (the steps are chosen only so): read
// there, beside the operand, rather than through the access's decoded entry.
struct Access {
    uint32_t word;
    const uint8_t* operand;
};
[[gnu::always_inline]] inline Access AccessAfter(const uint8_t* operand)
{
    return Access{VM_Load<uint32_t>(operand + 8), operand + 12};
}

// The frame's offsets as after the access: the loop has stepped to the
// conversion (4 bytes), the access follows it (8 bytes).
[[gnu::always_inline]] inline void StepPastAccess(VMFrame* frame, uint32_t word)
{
    const int32_t conversion = frame->pc;
    frame->pc = conversion + 12;
    frame->cursor += 2;
    frame->instructionOffset = conversion + 4;
    frame->stepWord = word;
}

// The local's push alone, as the loop would have run it.
[[gnu::noinline]] uint8_t* PushAlone(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    return VM_LocalPushFast(word, sp, operand, frame);
}

} // namespace

// Runs at the local's push; the loop has moved on to the conversion, the
// indexed push follows it. The frame's offsets become those after it.
VM_HANDLER(VM_PushElementAtLocal)
{
    const Access access = AccessAfter(operand);
    int32_t index = 0;
    if (LocalIndex(frame, operand, &index)) {
        const RValue* element = VM_LoadRealElement(VM_IndexedHolder(frame, access.word, access.operand), index);
        if (element) {
            StepPastAccess(frame, access.word);
            return VM_PushValue(frame, sp, *element);
        }
    }
    return PushAlone(word, sp, operand, frame);
}

// The same with the indexed pop: the value to store is on top of the stack.
VM_HANDLER(VM_StoreElementAtLocal)
{
    const Access access = AccessAfter(operand);
    int32_t index = 0;
    if (VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp) && LocalIndex(frame, operand, &index) &&
        VM_StoreRealElement(VM_IndexedHolder(frame, access.word, access.operand), index, VM_LoadValue(sp))) {
        StepPastAccess(frame, access.word);
        return sp + 16;
    }
    return PushAlone(word, sp, operand, frame);
}

void VM_ChooseElementSteps(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 2 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        // Three instructions straight after one another, none of them
        // taken by another shape.
        if (d[0].handler != &VM_LocalPushFast || d[1].handler != &VM_ConvRealValueToInt || !d[0].operand ||
            d[0].nextCursor != n + 1 || d[0].nextPc != d[1].pc || d[1].nextCursor != n + 2 || d[1].nextPc != d[2].pc)
            continue;
        // The step reads the access from the code beside the local's operand.
        if (d[1].pc != d[0].pc + 8 || d[2].pc != d[1].pc + 4 || d[2].nextPc != d[2].pc + 8 ||
            d[2].operand != d[0].operand + 12 || VM_Load<uint32_t>(d[0].operand + 8) != d[2].word)
            continue;
        if (d[2].handler == &VM_IndexedPushFast)
            d[0].handler = &VM_PushElementAtLocal;
        else if (d[2].handler == &VM_IndexedStoreFast)
            d[0].handler = &VM_StoreElementAtLocal;
    }
}
