// Where a method is called on a local's object with the object as this
// (`o.f(args)`): the push of the local as this, the local's push again
// with the read of the method (a pair), and call.v, one after the other.
// Their first instruction gets VM_CallMethodOfLocal (Code/VM_CallShapes.h),
// which makes the call in one step while the method is a function value
// the common call takes.
#pragma once

#include "Code/VMBuffer.h"

// Chooses the one-step form among the decoded instructions (property
// sites and pairs already chosen).
void VM_ChooseMethodCalls(VMBuffer* buffer);
