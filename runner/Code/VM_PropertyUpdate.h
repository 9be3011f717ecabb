// A property of a local's or self's object set from its own value plus or
// minus a local or an argument (`o.p = o.p + x`, `this.p = this.p - n`):
// the six instructions that push the object, read the property, push the
// other operand, add or subtract, push the object again and store the
// property, run as one step while the property is a writable number and
// the operand a number. Anything else runs the instructions one by one.
#pragma once

#include "Code/VMBuffer.h"

// Gives the first instruction of each such run among the decoded ones
// (property sites and pairs already chosen) the one-step form.
void VM_ChoosePropertyUpdates(VMBuffer* buffer);
