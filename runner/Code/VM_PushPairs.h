// Two pushes of the same kind that run into one another: two of the current
// call's arguments (`f(a, b)` inside a script whose a and b are its
// arguments, or the last two of a longer list), or two locals where no other
// step takes them (the locals of a call of three). The first gets a step that
// pushes both while both go the pushes' fast way. The second keeps its own
// handler, so a branch to it runs it alone.
#pragma once

#include "Code/VMBuffer.h"
#include "Code/VM_Handlers.h"

VM_HANDLER(VM_PushArgumentPair);
VM_HANDLER(VM_PushLocalPair);
// The same pairs straight before an instruction that makes a call (a call
// of a script or a builtin by id, a function value's call, or a run pushing
// the last argument into such a call): that instruction runs from the pair,
// without going back to the loop between them.
VM_HANDLER(VM_PushArgumentPairIntoCall);
VM_HANDLER(VM_PushLocalPairIntoCall);

// Chooses the pairs' steps among the decoded instructions, pairing from the
// first push of a run (a run of four is two pairs; of three, a pair and a
// push). Runs last: other shapes that start at such a push (a return of an
// argument, a property's update, a method's call, two locals' call) keep
// theirs.
void VM_ChoosePushPairs(VMBuffer* buffer);
