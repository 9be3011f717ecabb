// A number constant pushed and at once converted to a value (push.i or
// push.d, then conv.i.v or conv.d.v): how compilers pass a constant as a
// call's argument or store it. The push gets a step that pushes the real
// value itself, the frame's offsets those after the conversion. The
// conversion keeps its own handler, so a branch to it runs it alone.
#pragma once

#include "Code/VMBuffer.h"
#include "Code/VM_Handlers.h"

// The push of an immediate, of an int32 operand, or of a double operand.
VM_HANDLER(VM_PushImmediateAsValue);
VM_HANDLER(VM_PushIntAsValue);
VM_HANDLER(VM_PushRealAsValue);
// The same three where a call, or a push that runs the call, comes straight
// after the conversion (VM_ChoosePushesIntoCalls): it runs from the push's
// step.
VM_HANDLER(VM_PushImmediateAsValueIntoCall);
VM_HANDLER(VM_PushIntAsValueIntoCall);
VM_HANDLER(VM_PushRealAsValueIntoCall);
// A string constant pushed and at once made a value (push.s, then conv.s.v).
VM_HANDLER(VM_PushStringAsValue);

// An immediate pushed and at once added to, taken from or multiplied with
// the real value below it (push.i, then add.i.v, sub.i.v or mul.i.v in the
// plain mode: `x * 2`, `n - 1`): the push gets a step that writes the
// result over the value in place, the frame's offsets those after the
// operator. A value of another kind runs the push alone; the operator keeps
// its own handler, so a branch to it runs it alone.
VM_HANDLER(VM_PushImmediateAdd);
VM_HANDLER(VM_PushImmediateSub);
VM_HANDLER(VM_PushImmediateMul);

// Chooses the steps among the decoded instructions where the push and the
// plain conversion or operator (handlers already chosen) run straight into
// each other.
// Runs after the fused runs, which take such constants as operands of
// their own.
void VM_ChooseConstantPushes(VMBuffer* buffer);
