// `x = x + hspd`, `hp = hp - 1`: a variable of self updated by another of
// self's, by an immediate or by a constant made a value, as four
// instructions (push.v self.a; push.v self.b or push.i n; add or sub;
// pop.v.v self.a) or five (push.v self.a; push.i or push.d c; conv to a
// value; add.v.v or sub.v.v; pop.v.v self.a) run as one step while both
// are reals. The steps keep their own handlers, so a branch into the
// run runs them one by one; anything the step does not take runs the first
// push alone.
#pragma once

#include "Code/VMBuffer.h"
#include "Code/VM_Handlers.h"

VM_HANDLER(VM_SelfUpdateByVariable);
VM_HANDLER(VM_SelfUpdateByImmediate);
VM_HANDLER(VM_SelfUpdateByConstant);
// `x < 0`: self's variable compared with a constant (kinds 1-6) in one step,
// the bool left for the branch after it; push.i or push.i with an int32
// operand, or a constant made a value.
VM_HANDLER(VM_SelfCompareWithInt);
VM_HANDLER(VM_SelfCompareWithConstant);
// The same with the bt or bf after the compare decided in the step, or with
// the b after it taken and a bt or bf at its target decided.
VM_HANDLER(VM_SelfCompareWithIntBranchTrue);
VM_HANDLER(VM_SelfCompareWithIntBranchFalse);
VM_HANDLER(VM_SelfCompareWithConstantBranchTrue);
VM_HANDLER(VM_SelfCompareWithConstantBranchFalse);
VM_HANDLER(VM_SelfCompareWithIntBranch);
VM_HANDLER(VM_SelfCompareWithConstantBranch);

// Chooses the step where the four instructions (handlers already chosen,
// the constant pushes among them) run straight into each other.
void VM_ChooseSelfUpdates(VMBuffer* buffer);
