#include "Code/VM_ConstantPush.h"

#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Strings.h"

namespace {

enum class Constant { kImmediate, kInt, kReal };

// Runs at the push; the loop has moved on to the conversion. The real is
// pushed as a value, as the conversion would leave it. When the loop would
// first make room for the conversion, the push runs alone, nothing changed.
// With kIntoCall the instruction after the conversion (a call, or a push
// that runs the call) runs from here, as the loop would run it next, when
// the loop would find the room it keeps (and the frame not stopped, no throw
// pending); the call looks at the machine's stack depth before its callee.
template <Constant kFrom, bool kIntoCall = false>
[[gnu::always_inline]] inline uint8_t* PushAsValue(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                   VMFrame* frame)
{
    if (reinterpret_cast<uintptr_t>(sp - 8) < frame->roomFloor) [[unlikely]]
        return kFrom == Constant::kImmediate ? PushImmediate(word, sp, operand, frame) : Push(word, sp, operand, frame);
    double d;
    if constexpr (kFrom == Constant::kImmediate) d = VM_Immediate(word);
    else if constexpr (kFrom == Constant::kInt) d = operand ? VM_Load<int32_t>(operand) : 0;
    else d = operand ? VM_Load<double>(operand) : 0;
    const VMDecoded& conv = frame->decoded[frame->cursor];
    VM_StepTo(frame, conv);
    RValue v;
    RValue_SetReal(&v, d);
    uint8_t* const top = VM_PushValue(frame, sp, v);
    if constexpr (kIntoCall) {
        if (reinterpret_cast<uintptr_t>(top) < frame->roomFloor) [[unlikely]]
            return top;
        // The conversion's entry is followed by the call's (the shape is
        // chosen only so): found from it, not from the offsets just stored.
        const VMDecoded& next = (&conv)[1];
        VM_StepTo(frame, next);
        return next.handler(next.word, top, next.operand, frame);
    }
    return top;
}

enum class Operator { kAdd, kSub, kMul };

// Runs at the push; the loop has moved on to the operator.
template <Operator kOp>
[[gnu::always_inline]] inline uint8_t* PushImmediateInto(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                         VMFrame* frame)
{
    if (VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp) &&
        VM_Load<uint32_t>(sp + offsetof(RValue, kind)) == VALUE_REAL) [[likely]] {
        const double l = VM_LoadValue(sp).val;
        const double r = VM_Immediate(word);
        RValue out;
        RValue_SetReal(&out, kOp == Operator::kAdd ? l + r : kOp == Operator::kSub ? l - r : l * r);
        VM_StoreValue(sp, out);
        VM_StepTo(frame, frame->decoded[frame->cursor]);
        return sp;
    }
    return PushImmediate(word, sp, operand, frame);
}

} // namespace

VM_HANDLER(VM_PushImmediateAdd)
{
    return PushImmediateInto<Operator::kAdd>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushImmediateSub)
{
    return PushImmediateInto<Operator::kSub>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushImmediateMul)
{
    return PushImmediateInto<Operator::kMul>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushImmediateAsValue)
{
    return PushAsValue<Constant::kImmediate>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushIntAsValue)
{
    return PushAsValue<Constant::kInt>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushRealAsValue)
{
    return PushAsValue<Constant::kReal>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushImmediateAsValueIntoCall)
{
    return PushAsValue<Constant::kImmediate, true>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushIntAsValueIntoCall)
{
    return PushAsValue<Constant::kInt, true>(word, sp, operand, frame);
}

VM_HANDLER(VM_PushRealAsValueIntoCall)
{
    return PushAsValue<Constant::kReal, true>(word, sp, operand, frame);
}

// push.s, then conv.s.v: the string's record (with the reference the push
// would take) pushed as the value the conversion would leave.
VM_HANDLER(VM_PushStringAsValue)
{
    if (reinterpret_cast<uintptr_t>(sp - 8) < frame->roomFloor) [[unlikely]]
        return Push(word, sp, operand, frame);
    const VMDecoded& conv = frame->decoded[frame->cursor];
    VM_StepTo(frame, conv);
    RValue v;
    RValue_SetUndefined(&v);
    v.kind = VALUE_STRING;
    v.pStr = VM_GameStringRecord(operand ? VM_Load<int32_t>(operand) : -1);
    return VM_PushValue(frame, sp, v);
}

void VM_ChooseConstantPushes(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 1 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].nextCursor != n + 1 || d[0].nextPc != d[1].pc) continue;
        const uint32_t type = VM_Type1(d[0].word);
        if (d[0].handler == &PushImmediate && d[1].handler == &VM_ConvIntToValue) {
            d[0].handler = &VM_PushImmediateAsValue;
        } else if (d[0].handler == &PushImmediate && d[1].handler == &VM_AddIntToReal) {
            d[0].handler = &VM_PushImmediateAdd;
        } else if (d[0].handler == &PushImmediate && d[1].handler == &VM_SubIntFromReal) {
            d[0].handler = &VM_PushImmediateSub;
        } else if (d[0].handler == &PushImmediate && d[1].handler == &VM_MulRealByInt) {
            d[0].handler = &VM_PushImmediateMul;
        } else if (d[0].handler == &Push && type == VMT_INT && d[1].handler == &VM_ConvIntToValue) {
            d[0].handler = &VM_PushIntAsValue;
        } else if (d[0].handler == &Push && type == VMT_DOUBLE && d[1].handler == &VM_ConvRealToValue) {
            d[0].handler = &VM_PushRealAsValue;
        } else if (d[0].handler == &Push && type == VMT_STRING && d[1].handler == &DoConv &&
                   VM_Type1(d[1].word) == VMT_STRING && VM_Type2(d[1].word) == VMT_VAR && !(d[1].word & 0x300u)) {
            d[0].handler = &VM_PushStringAsValue;
        } else {
            continue;
        }
        ++n;  // the conversion is taken
    }
}
