// Two-operand operators of compiled scripts. Each writes its result into
// `destination`, which it constructs without releasing what it held (compiled
// code passes a fresh temporary), and returns it; the operands are not
// changed.
//
// The result is the compound rule (Value_CompoundAssign.h) applied to a copy
// of the left operand. A plain number on either side takes part as a real
// value (an int widened to a double), so a plain number on the left always
// gives a real, and value x int, value x double and value / double turn an
// integer left operand into a real, while value - int and value - double keep
// it an integer.
#pragma once
#include "Code/RValue.h"

RValue* RValue_Add(RValue* destination, RValue* left, RValue* right);
RValue* RValue_AddIntValue(RValue* destination, int left, RValue* right);
// Reals and bools add in double arithmetic; int32 and int64 add the int, or
// the double truncated toward zero, with wrapping. A string reports "unable
// to add a number to string" and gives a copy of the string. Any other kind
// reports the "+=" type error and gives a copy of the value.
RValue* RValue_AddValueInt(RValue* destination, RValue* left, int right);
RValue* RValue_AddValueReal(RValue* destination, RValue* left, double right);

RValue* RValue_Sub(RValue* destination, RValue* left, RValue* right);
RValue* RValue_SubValueInt(RValue* destination, RValue* left, int right);
RValue* RValue_SubValueReal(RValue* destination, RValue* left, double right);
RValue* RValue_SubIntValue(RValue* destination, int left, RValue* right);
RValue* RValue_SubRealValue(RValue* destination, double left, RValue* right);

RValue* RValue_Mul(RValue* destination, RValue* left, RValue* right);
RValue* RValue_MulIntValue(RValue* destination, int left, RValue* right);
RValue* RValue_MulValueInt(RValue* destination, RValue* left, int right);
RValue* RValue_MulRealValue(RValue* destination, double left, RValue* right);
RValue* RValue_MulValueReal(RValue* destination, RValue* left, double right);

RValue* RValue_Div(RValue* destination, RValue* left, RValue* right);
RValue* RValue_DivValueReal(RValue* destination, RValue* left, double right);
RValue* RValue_DivRealValue(RValue* destination, double left, RValue* right);
