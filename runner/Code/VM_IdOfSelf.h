// `target.x` where target is a variable of self holding an instance id:
// push.v self.target, conv.v.i, push.v [stack].x run as one step while the
// id is a real naming a live instance and x reads in place. The steps keep
// their own handlers, so a branch into the run runs them one by one;
// anything the step does not take runs the first push alone.
#pragma once

#include "Code/VMBuffer.h"
#include "Code/VM_Handlers.h"

VM_HANDLER(VM_IdOfSelfPush);

// Chooses the step where the three instructions (their handlers already
// chosen) run straight into each other.
void VM_ChooseIdOfSelfPushes(VMBuffer* buffer);
