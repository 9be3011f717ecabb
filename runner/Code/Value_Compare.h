// The three-way comparison of values used by compiled scripts for their
// relational operators and by the data structures for finding and sorting.
#pragma once
#include "Code/RValue.h"

// -1, 0 or 1: a before, equal to, after b. Pure.
//
// Reals and bools compare by their difference within the tolerance (a NaN
// gives 1); a real against an int32 compares in single precision within the
// tolerance; every other pairing of numbers compares exactly by the sign of
// the wrapping integer difference (reals truncated toward zero). Strings
// compare byte-wise as unsigned bytes; arrays are equal only when they are
// the same array; pointers compare by address with the order reversed; two
// undefined values are equal. Any other pair is unequal: 1 unless a is a real,
// then -1 (so two objects, two nulls, or a string and a number never match).
int Value_Compare(const RValue* a, const RValue* b, double tolerance);
