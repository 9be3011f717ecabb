/*
 * Computes the two-operand operators by running the compound rules on a temporary, so that a rule
 * which changes its left side in place never touches the caller's left operand. ApplyToCopy starts
 * the temporary from the left value and ApplyToPlain from a plain number; both then call the rule
 * and let Deliver hand the result over. Two routes do without a rule: the sum of two reals in
 * RValue_Add, and AddNumber for a value plus a plain number.
 */
#include "Code/Value_BinaryOps.h"

#include "Code/ValueConvert.h"
#include "Code/Value_CompoundAssign.h"
#include "Code/Value_OperatorError.h"
#include "Debug/Error_Runtime.h"

namespace {

using CompoundRule = void (*)(RValue* left, RValue* right);

// Hands the temporary's content to the destination. An array is copied and
// the temporary released, so that the array never keeps the temporary as its
// owner; everything else moves as it is.
RValue* Deliver(RValue* destination, RValue* temp)
{
    // In the other branch the temporary is deliberately not released: the destination has taken
    // over what it holds, and a release would drop a string record the destination still points
    // to.
    if (RValue_Kind(temp) == VALUE_ARRAY) {
        RValue_Copy(destination, temp);
        RValue_Release(temp);
    } else {
        *destination = *temp;
    }
    return destination;
}

RValue* ApplyToCopy(CompoundRule rule, RValue* destination, const RValue* left, RValue* right)
{
    RValue temp;
    RValue_Copy(&temp, left);
    rule(&temp, right);
    return Deliver(destination, &temp);
}

// The number is wrapped as a real, and the rule decides what that does to an integer left: int32 7
// - 2.0 stays int32 5, while int32 7 * 2.0 becomes the real 14.
RValue* ApplyToCopy(CompoundRule rule, RValue* destination, const RValue* left, double right)
{
    RValue plain;
    RValue_SetReal(&plain, right);
    return ApplyToCopy(rule, destination, left, &plain);
}

// The left side is a real before the rule runs, so the rule takes its real branch whatever kind
// the right side has: 5 - int32 3 gives the real 2.
RValue* ApplyToPlain(CompoundRule rule, RValue* destination, double left, RValue* right)
{
    RValue temp;
    RValue_SetReal(&temp, left);
    rule(&temp, right);
    return Deliver(destination, &temp);
}

// value + int and value + double: the number goes straight into an integer
// left operand (a double truncated toward zero) without a real detour.
template <typename Number>
RValue* AddNumber(RValue* destination, RValue* left, Number right, int32_t asInt32, int64_t asInt64)
{
    RValue temp;
    RValue_Copy(&temp, left);
    switch (RValue_Kind(&temp)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        temp.val = temp.val + (double)right;
        break;
    case VALUE_INT32:
        // The sum is taken unsigned because signed overflow is undefined in C++; 2147483647 + 1
        // wraps to -2147483648.
        temp.v32 = (int32_t)((uint32_t)temp.v32 + (uint32_t)asInt32);
        break;
    case VALUE_INT64:
        temp.v64 = (int64_t)((uint64_t)temp.v64 + (uint64_t)asInt64);
        break;
    case VALUE_STRING:
        Error_Runtime("unable to add a number to string");
        break;
    default:
        // Compiled code adds constants to values of any kind in this form;
        // other kinds pass through unchanged, without a report.
        break;
    }
    return Deliver(destination, &temp);
}

} // namespace

RValue* RValue_Add(RValue* destination, RValue* left, RValue* right)
{
    // Two reals: the common case, without the copy and the reader.
    if (RValue_Kind(left) == VALUE_REAL && RValue_Kind(right) == VALUE_REAL) {
        destination->val = left->val + right->val;
        // The whole kind word is taken from the left operand, so marks in its top byte travel with
        // the result.
        destination->flags = left->flags;
        destination->kind = left->kind;
        return destination;
    }
    return ApplyToCopy(RValue_AddAssign, destination, left, right);
}

RValue* RValue_AddIntValue(RValue* destination, int left, RValue* right)
{
    return ApplyToPlain(RValue_AddAssign, destination, (double)left, right);
}

RValue* RValue_AddValueInt(RValue* destination, RValue* left, int right)
{
    return AddNumber(destination, left, right, (int32_t)right, (int64_t)right);
}

RValue* RValue_AddValueReal(RValue* destination, RValue* left, double right)
{
    // The left kind is only known inside AddNumber, so the number goes in as it is and in both
    // truncated forms: adding 2.9 to 10 gives 12.9 for a real and 12 for an int32.
    return AddNumber(destination, left, right, Real_TruncToInt32(right), Real_TruncToInt64(right));
}

RValue* RValue_Sub(RValue* destination, RValue* left, RValue* right)
{
    return ApplyToCopy(RValue_SubAssign, destination, left, right);
}

RValue* RValue_SubValueInt(RValue* destination, RValue* left, int right)
{
    return ApplyToCopy(RValue_SubAssign, destination, left, (double)right);
}

RValue* RValue_SubValueReal(RValue* destination, RValue* left, double right)
{
    return ApplyToCopy(RValue_SubAssign, destination, left, right);
}

RValue* RValue_SubIntValue(RValue* destination, int left, RValue* right)
{
    return ApplyToPlain(RValue_SubAssign, destination, (double)left, right);
}

RValue* RValue_SubRealValue(RValue* destination, double left, RValue* right)
{
    return ApplyToPlain(RValue_SubAssign, destination, left, right);
}

RValue* RValue_Mul(RValue* destination, RValue* left, RValue* right)
{
    return ApplyToCopy(RValue_MulAssign, destination, left, right);
}

RValue* RValue_MulIntValue(RValue* destination, int left, RValue* right)
{
    return ApplyToPlain(RValue_MulAssign, destination, (double)left, right);
}

// Widening the int makes an integer left operand a real: int32 3 times 2 gives the real 6, not an
// int32.
RValue* RValue_MulValueInt(RValue* destination, RValue* left, int right)
{
    return ApplyToCopy(RValue_MulAssign, destination, left, (double)right);
}

RValue* RValue_MulRealValue(RValue* destination, double left, RValue* right)
{
    return ApplyToPlain(RValue_MulAssign, destination, left, right);
}

RValue* RValue_MulValueReal(RValue* destination, RValue* left, double right)
{
    return ApplyToCopy(RValue_MulAssign, destination, left, right);
}

// Two integers divide as integers here, so int32 7 / int32 2 gives 3; through RValue_DivValueReal,
// int32 7 / 2.0 gives 3.5.
RValue* RValue_Div(RValue* destination, RValue* left, RValue* right)
{
    return ApplyToCopy(RValue_DivAssign, destination, left, right);
}

RValue* RValue_DivValueReal(RValue* destination, RValue* left, double right)
{
    return ApplyToCopy(RValue_DivAssign, destination, left, right);
}

RValue* RValue_DivRealValue(RValue* destination, double left, RValue* right)
{
    return ApplyToPlain(RValue_DivAssign, destination, left, right);
}
