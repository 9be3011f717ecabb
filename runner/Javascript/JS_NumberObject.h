// Number objects: the wrapper a number gets as an object, and the digit
// writers of Number.prototype.toString.
#pragma once

#include "Javascript/JS_Object.h"

// The construct hook of Number, also ToObject's for numbers.
JS_NATIVE(JS_NewNumberObject);
// The digits of a whole number x >= 0 in radix, most significant first,
// zero-terminated at out (room for 1,280 bytes).
void Number_IntegerDigits(double x, int radix, char* out);
// The digits of a fraction 0 <= f < 1 in radix, at most room - 1 of them.
void Number_FractionDigits(double f, int radix, char* out, int room);

void JS_InitNumber(ZuObjectBase* global);
void JS_InitMath(ZuObjectBase* global);
