// The frame shared by the two-operand arithmetic, bitwise and logical
// handlers: reading typed entries, classifying values by kind, the
// handlers' report messages, and placing the result.
#pragma once
#include <cmath>
#include <cstdint>

#include "Code/RValue.h"
#include "Code/VM_Format.h"

struct VMFrame;
class SharedString;

enum class VMOp { Add, Sub, Mul, Div, Rem, Mod, Neg, And, Or, Xor, Shl, Shr, Not };

// An operand after classification: type is the type code it takes part as
// (.d, .f, .i, .l, .b, .s), or .v when it was reported and matches no rule.
struct VMOperand {
    uint32_t type;
    double d;
    int32_t i;
    int64_t l;
    SharedString* s;  // the record of a string operand (may be null)
    bool ownsString;  // the operand holds a reference that the handler drops
};

// Bytes a two-operand handler pops for a type code (codes 7 and above: 0).
int32_t VMOp_EntryBytes(uint32_t typeCode);
// Reads the entry of typeCode at p as operand n (1 first/right, 2
// second/left), reporting kinds the handler does not take. A .v value that
// is not a string is released here; a string keeps its reference in the
// operand.
void VMOp_Read(VMFrame* frame, VMOp op, int n, uint32_t typeCode, const uint8_t* p, VMOperand* out);
// Drops the string reference an operand holds.
void VMOp_Release(VMOperand* operand);

// "DoAdd", "DoSub", ...
const char* VMOp_Name(VMOp op);
// The pair-without-rule message ("DoAdd :: Execution Error", ...).
void VMOp_ReportNoRule(VMFrame* frame, VMOp op);
void VMOp_ReportDivideByZero(VMFrame* frame, VMOp op);

// A computed result: type .d, .i, .l, .b or .s; kNone when nothing applied.
struct VMResult {
    static constexpr uint32_t kNone = 0xFF;
    uint32_t type = kNone;
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    SharedString* s = nullptr;  // a new reference
};
// Results of one type, for the operator handlers.
inline VMResult VMResult_Real(double d)
{
    VMResult r;
    r.type = VMT_DOUBLE;
    r.d = d;
    return r;
}
inline VMResult VMResult_Int(int32_t i)
{
    VMResult r;
    r.type = VMT_INT;
    r.i = i;
    return r;
}
inline VMResult VMResult_Long(int64_t l)
{
    VMResult r;
    r.type = VMT_LONG;
    r.l = l;
    return r;
}
inline VMResult VMResult_Bool(bool b)
{
    VMResult r;
    r.type = VMT_BOOL;
    r.i = b ? 1 : 0;
    return r;
}
// Pushes the result at sp (the operands already popped): a 16-byte value
// when asValue, else a typed entry (nothing for kNone). `planned` is the
// type a reported pair would have given (kind of an undefined 16-byte
// result). Returns the new stack pointer.
uint8_t* VMOp_Push(VMFrame* frame, uint8_t* sp, const VMResult& result, bool asValue, uint32_t planned);

// Truncation toward zero to 64 bits (out of range and NaN: -2^63) and to 32.
int64_t VMOp_Trunc64(double v);
// fmod(a, b). Whole numbers below 2^53 on both sides (the common `i mod 5`)
// take the integer remainder, which is exact and the same number, its sign
// that of a (a zero keeps a's sign, as fmod's does); anything else is fmod's.
inline double VMOp_Fmod(double a, double b)
{
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (a > -kExact && a < kExact && b > -kExact && b < kExact && b != 0) {
        const int64_t ia = int64_t(a), ib = int64_t(b);
        if (double(ia) == a && double(ib) == b) {
            const int64_t r = ia % ib;
            return r != 0 ? double(r) : std::copysign(0.0, a);
        }
    }
    return std::fmod(a, b);
}
int32_t VMOp_Trunc32(double v);

// The messages of an object-model operator: an operand that is missing, or
// one that cannot be converted.
struct VMOmText {
    const char* missingLeft;
    const char* missingRight;
    const char* convertLeft;
    const char* convertRight;
};
// Converts a value with one of the JS_To* conversions; a failed conversion
// throws the type error with the message. False when the operation cannot go on.
bool VMOp_Convert(VMFrame* frame, const RValue* v, int (*convert)(RValue*, const RValue*), double* out,
                  const char* failure);
