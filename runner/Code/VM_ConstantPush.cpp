#include "Code/VM_ConstantPush.h"

#include "Code/VM_Format.h"
#include "Code/VM_Stack.h"

namespace {

enum class Constant { kImmediate, kInt, kReal };

// Runs at the push; the loop has moved on to the conversion. The real is
// pushed as a value, as the conversion would leave it. When the loop would
// first make room for the conversion, the push runs alone, nothing changed.
template <Constant kFrom>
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
    return VM_PushValue(frame, sp, v);
}

} // namespace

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

void VM_ChooseConstantPushes(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 1 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].nextCursor != n + 1 || d[0].nextPc != d[1].pc) continue;
        const uint32_t type = VM_Type1(d[0].word);
        if (d[0].handler == &PushImmediate && d[1].handler == &VM_ConvIntToValue) {
            d[0].handler = &VM_PushImmediateAsValue;
        } else if (d[0].handler == &Push && type == VMT_INT && d[1].handler == &VM_ConvIntToValue) {
            d[0].handler = &VM_PushIntAsValue;
        } else if (d[0].handler == &Push && type == VMT_DOUBLE && d[1].handler == &VM_ConvRealToValue) {
            d[0].handler = &VM_PushRealAsValue;
        } else {
            continue;
        }
        ++n;  // the conversion is taken
    }
}
