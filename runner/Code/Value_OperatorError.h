// The report shared by the value operators when an operand kind has no rule.
#pragma once
#include "Code/RValue.h"

// Reports "invalid type for <op> lhs=<text> (type=<kind>), rhs=<text>
// (type=<kind>)" as a runtime error; operatorText is "+=", "-=", "*=", "/="
// or "&=".
void RValue_OperatorTypeError(const char* operatorText, const RValue* left, const RValue* right);
