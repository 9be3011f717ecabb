// An array element indexed by a local, `a[i]` with i a real local: the
// local's push, its conversion to an int (conv.v.i) and the indexed push or
// pop run as one step from the local's push, the index never on the stack.
// The conversion and the element access keep their own handlers, so a
// branch to either runs it alone; whatever the step would do another way (a
// local that is not a real in range, an element that is not a real, growth
// or a shared array) runs the local's push alone and the loop goes on one
// instruction at a time.
#pragma once

#include "Code/VMBuffer.h"
#include "Code/VM_Handlers.h"

VM_HANDLER(VM_PushElementAtLocal);
VM_HANDLER(VM_StoreElementAtLocal);

// Chooses the steps among the decoded instructions (before the pairs of
// pushes, which would take the local's push otherwise).
void VM_ChooseElementSteps(VMBuffer* buffer);
