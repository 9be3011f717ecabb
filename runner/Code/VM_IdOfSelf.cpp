#include "Code/VM_IdOfSelf.h"

#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_InstanceVariables.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Stack.h"

namespace {

uint32_t VariableId(const uint8_t* operand)
{
    return VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
}

} // namespace

// Runs at the first push; the loop has moved on to the conversion. The id
// truncates as conv.v.i truncates a real in range, and the variable is
// read as push.v of an id on the stack reads it.
VM_HANDLER(VM_IdOfSelfPush)
{
    const VMDecoded* steps = &frame->decoded[frame->cursor];
    const VMDecoded& read = steps[1];
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    double id;
    if (self && reinterpret_cast<uintptr_t>(sp - 16) >= frame->roomFloor &&
        VM_ReadInstanceReal(self, VariableId(operand), &id) && id > -2147483649.0 && id < 2147483648.0) {
        const int32_t scope = int32_t(id);
        if (scope >= 100000) {
            CInstance* target = VM_GetInstanceAccess().findTarget(scope);
            RValue v;
            if (target && VM_ReadInstanceVariable(VM_ObjectOf(target), VariableId(read.operand), &v)) {
                frame->instructionOffset = read.pc;
                frame->pc = read.nextPc;
                frame->cursor = read.nextCursor;
                return VM_PushValue(frame, sp, v);
            }
        }
    }
    return VM_SelfPushFast(word, sp, operand, frame);
}

void VM_ChooseIdOfSelfPushes(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 2 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].handler != &VM_SelfPushFast || d[1].handler != &VM_ConvRealValueToInt ||
            d[2].handler != &VM_IdPushFast)
            continue;
        bool runsOn = true;
        for (int k = 0; k < 2; ++k)
            if (d[k].nextCursor != n + k + 1 || d[k].nextPc != d[k + 1].pc) runsOn = false;
        if (runsOn) d[0].handler = &VM_IdOfSelfPush;
    }
}
