// Two pushes of the current call's arguments that run into one another
// (`f(a, b)` inside a script whose a and b are its arguments, or the last two
// of a longer list): the first gets VM_PushArgumentPair, which pushes both in
// one step while both are reals. The second keeps its own handler, so a
// branch to it runs it alone.
#pragma once

#include "Code/VMBuffer.h"
#include "Code/VM_Handlers.h"

VM_HANDLER(VM_PushArgumentPair);

// Chooses the pair's step among the decoded instructions, pairing from the
// first push of a run (a run of four is two pairs; of three, a pair and a
// push). Runs last: other shapes that start at an argument's push (a return
// of it, a property's update) keep theirs.
void VM_ChooseArgumentPairs(VMBuffer* buffer);
