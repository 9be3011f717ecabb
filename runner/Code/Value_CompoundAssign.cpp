/*
 * Applies +=, -=, *=, /= and a bitwise and to a value in place, choosing the rule by the kind of
 * the left operand. Addition and subtraction convert the right operand to the left's kind, so the
 * left kind never changes. Multiplication and division look at both kinds and may turn an integer
 * left operand into an int64 or a real through BecomeInt64 and BecomeReal. Integer work goes
 * through the small wrapping helpers and the two NoTrap divisions, and a left kind without a rule
 * ends in RValue_OperatorTypeError.
 */
#include "Code/Value_CompoundAssign.h"

#include <cstring>

#include "Code/ValueConvert.h"
#include "Code/Value_OperatorError.h"
#include "Debug/Error_Runtime.h"
#include "Platform/SharedString.h"

namespace {

int32_t Add32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
int32_t Sub32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
// The product keeps its low 32 bits: 100000 * 100000 gives 1410065408.
int32_t Mul32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
int64_t Add64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a + (uint64_t)b); }
int64_t Sub64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a - (uint64_t)b); }
int64_t Mul64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a * (uint64_t)b); }

// Changes the kind and keeps the marks of the kind word's top byte.
void SetKind(RValue* value, uint32_t kind)
{
    value->kind = (value->kind & ~KIND_MASK) | kind;
}

void BecomeInt64(RValue* value, int64_t v)
{
    value->v64 = v;
    SetKind(value, VALUE_INT64);
}

void BecomeReal(RValue* value, double v)
{
    value->val = v;
    SetKind(value, VALUE_REAL);
}

bool IsRealOrBool(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_BOOL;
}

// left = left text followed by right text. A record left alone holds (and
// right does not share) grows in place; otherwise one new record is built
// (the joined text is built in place rather than joined and copied again).
void JoinStrings(RValue* left, const RValue* right)
{
    const char* a = RValue_GetText(left);
    const char* b = RValue_GetText(right);
    // When only one side has no text, it counts as empty with length 0 and the join goes on.
    if (!a && !b) {
        RValue_SetString(left, nullptr);
        return;
    }
    // A record's length is its text's.
    size_t lengthA = a ? size_t(left->pStr->Length()) : 0;
    size_t lengthB = b ? size_t(right->pStr->Length()) : 0;
    // Growing in place needs a reference count of 1, or other holders of the record would see
    // their text change. The records must also differ, since appending a record to itself would
    // read from the buffer being grown. When Append returns false, the join falls through to a new
    // record.
    if (a && left->pStr->RefCount() == 1 && left->pStr != right->pStr && left->pStr->Append(b ? b : "", lengthB))
        return;
    auto* joined = new SharedString(lengthA + lengthB, SharedString::RoomTag{});
    char* text = joined->MutableText();
    // The length tests also keep a null text away from memcpy, which must not be given one even
    // for zero bytes.
    if (lengthA) std::memcpy(text, a, lengthA);
    if (lengthB) std::memcpy(text + lengthA, b, lengthB);
    text[lengthA + lengthB] = '\0';
    // The left record is released only after the copying, because a points into its text. For "ab"
    // and "cde" the new record by then holds five bytes and a zero at index 5.
    RValue_Release(left);
    left->pStr = joined;
    left->flags = 0;
    left->kind = VALUE_STRING;
}

} // namespace

int32_t Int32_DivNoTrap(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    // Dividing the most negative integer by -1 overflows and can trap, so the value is negated
    // unsigned instead: 5 gives -5, and -2147483648 gives itself.
    if (b == -1) return (int32_t)(0u - (uint32_t)a);
    return a / b;
}

int64_t Int64_DivNoTrap(int64_t a, int64_t b)
{
    if (b == 0) return 0;
    if (b == -1) return (int64_t)(0u - (uint64_t)a);
    return a / b;
}

void RValue_AddAssign(RValue* left, RValue* right)
{
    switch (RValue_Kind(left)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        left->val = left->val + RValue_ToReal(right);
        break;
    case VALUE_STRING:
        if (RValue_Kind(right) == VALUE_STRING) {
            JoinStrings(left, right);
        } else {
            Error_Runtime("unable to add a number to string");
        }
        break;
    case VALUE_INT32:
        // Unlike in multiplication, an int64 on the right does not widen the left: the sum stays
        // an int32.
        left->v32 = Add32(left->v32, RValue_ToInt32(right));
        break;
    case VALUE_INT64:
        left->v64 = Add64(left->v64, RValue_ToInt64(right));
        break;
    default:
        RValue_OperatorTypeError("+=", left, right);
        break;
    }
}

void RValue_SubAssign(RValue* left, RValue* right)
{
    switch (RValue_Kind(left)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        left->val = left->val - RValue_ToReal(right);
        break;
    case VALUE_INT32:
        left->v32 = Sub32(left->v32, RValue_ToInt32(right));
        break;
    case VALUE_INT64:
        left->v64 = Sub64(left->v64, RValue_ToInt64(right));
        break;
    default:
        RValue_OperatorTypeError("-=", left, right);
        break;
    }
}

void RValue_MulAssign(RValue* left, RValue* right)
{
    uint32_t leftKind = RValue_Kind(left);
    uint32_t rightKind = RValue_Kind(right);
    if (IsRealOrBool(leftKind)) {
        left->val = left->val * RValue_ToReal(right);
    } else if (leftKind == VALUE_INT32) {
        if (rightKind == VALUE_INT64) {
            // The left value is widened before multiplying, so int32 100000 times int64 100000
            // gives the full 10000000000.
            BecomeInt64(left, Mul64(left->v32, right->v64));
        } else if (rightKind == VALUE_INT32) {
            left->v32 = Mul32(left->v32, right->v32);
        } else {
            BecomeReal(left, (double)left->v32 * RValue_ToReal(right));
        }
    } else if (leftKind == VALUE_INT64) {
        if (rightKind == VALUE_INT64) {
            left->v64 = Mul64(left->v64, right->v64);
        } else if (rightKind == VALUE_INT32) {
            left->v64 = Mul64(left->v64, right->v32);
        } else {
            // A double holds whole numbers exactly only up to 2^53, so a larger int64 may be
            // rounded here.
            BecomeReal(left, (double)left->v64 * RValue_ToReal(right));
        }
    } else {
        RValue_OperatorTypeError("*=", left, right);
    }
}

void RValue_DivAssign(RValue* left, RValue* right)
{
    uint32_t leftKind = RValue_Kind(left);
    uint32_t rightKind = RValue_Kind(right);
    if (IsRealOrBool(leftKind)) {
        left->val = left->val / RValue_ToReal(right);
    } else if (leftKind == VALUE_INT32) {
        if (rightKind == VALUE_INT64) {
            // At 64 bits -2147483648 / -1 fits and gives 2147483648, where two int32 operands
            // would wrap.
            BecomeInt64(left, Int64_DivNoTrap(left->v32, right->v64));
        } else if (rightKind == VALUE_INT32) {
            left->v32 = Int32_DivNoTrap(left->v32, right->v32);
        } else {
            BecomeReal(left, (double)left->v32 / RValue_ToReal(right));
        }
    } else if (leftKind == VALUE_INT64) {
        if (rightKind == VALUE_INT64) {
            left->v64 = Int64_DivNoTrap(left->v64, right->v64);
        } else if (rightKind == VALUE_INT32) {
            left->v64 = Int64_DivNoTrap(left->v64, right->v32);
        } else {
            BecomeReal(left, (double)left->v64 / RValue_ToReal(right));
        }
    } else {
        RValue_OperatorTypeError("/=", left, right);
    }
}

void RValue_AndAssignInt(RValue* left, int32_t n)
{
    switch (RValue_Kind(left)) {
    case VALUE_INT32:
        left->v32 &= n;
        break;
    case VALUE_INT64:
        // The cast extends the sign, so a negative n keeps the upper half: -2 clears only the
        // lowest bit.
        left->v64 &= (int64_t)n;
        break;
    case VALUE_REAL:
    case VALUE_BOOL:
        // 13.9 & 6 becomes 13 & 6 and is stored as 4.0.
        left->val = (double)(Real_TruncToInt64(left->val) & (int64_t)n);
        break;
    default: {
        RValue right;
        // The report takes two values, so the plain number is wrapped as a real for it.
        RValue_SetReal(&right, (double)n);
        RValue_OperatorTypeError("&=", left, &right);
        break;
    }
    }
}
