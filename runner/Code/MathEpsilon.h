// The tolerance of every tolerant comparison of numbers. It starts at 1e-10
// and is changed only by the epsilon builtin; compiled code passes it to
// Value_Compare, the VM's compare reads it directly.
#pragma once
#include "Code/Code_State.h"

void Math_SetEpsilon(double epsilon);
// The epsilon builtin: 0 sets 1e-11; a value outside 0..1 (or NaN) changes
// nothing.
void Math_SetEpsilonChecked(double epsilon);
inline double Math_GetEpsilon()
{
    return g_Code.mathEpsilon;
}
