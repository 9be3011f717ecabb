// and, or, xor, shl, shr and not, in their typed forms and their
// object-model forms.
#include <cmath>
#include <cstring>

#include "Code/JS_Number.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Operand.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Report.h"

namespace {


// The operand as a 64-bit integer: a double truncated, an int32 or bool
// sign-extended.
int64_t As64(const VMOperand& o)
{
    // Every type other than double and long falls to the 32-bit field, so callers check the
    // operand types before they get here.
    switch (o.type) {
    case VMT_DOUBLE: return VMOp_Trunc64(o.d);
    case VMT_LONG: return o.l;
    default: return o.i;
    }
}

// Only the low byte of the count matters: 64 to 255 shift everything out and give 0, while 256 has
// a low byte of 0 and leaves v as it is. The explicit test is needed because C++ leaves a shift of
// a 64-bit value by 64 or more undefined.
uint64_t Shl64(uint64_t v, uint64_t count)
{
    const uint32_t c = uint32_t(count & 0xFF);
    return c < 64 ? v << c : 0;
}
// Takes the count as Shl64 does, but a count of 64 or more fills with the sign: -8 shifted by 1 is
// -4, and -8 shifted by 70 is -1.
int64_t Sar64(int64_t v, uint64_t count)
{
    const uint32_t c = uint32_t(count & 0xFF);
    return c < 64 ? v >> c : (v < 0 ? -1 : 0);
}
// The low 32 bits of a count operand (a double truncated first).
uint64_t Count32(const VMOperand& o)
{
    // A count of -1 turns into 0xFFFFFFFF here. Shl64 and Sar64 then look at its low byte, 255,
    // and treat it as shifting out every bit.
    return uint32_t(As64(o));
}

// Chooses a rule by the pair of operand types. When no rule fits, it clears *matched and returns
// an empty result, which TypedBitwise reports and still pushes.
VMResult Logic(VMOp op, const VMOperand& l, const VMOperand& r, bool* matched)
{
    *matched = true;
    const uint32_t lt = l.type, rt = r.type;
    auto apply = [op](int64_t a, int64_t b) {
        return op == VMOp::And ? (a & b) : op == VMOp::Or ? (a | b) : (a ^ b);
    };
    auto num = [](uint32_t t) { return t == VMT_DOUBLE || t == VMT_INT || t == VMT_LONG; };
    if (lt == VMT_BOOL && rt == VMT_BOOL) {
        // Both sides are reduced to true or false first, so stored values of 1 and 2 count as the
        // same and their xor is false.
        const bool a = l.i != 0, b = r.i != 0;
        return VMResult_Bool(op == VMOp::And ? (a && b) : op == VMOp::Or ? (a || b) : (a != b));
    }
    // A double paired with a bool has rules for and and or, but none for xor. The or treats the
    // bool as set only when its stored integer is exactly 1: 4.0 | true is 5.0, and 6.0 & true is
    // 0.0.
    if ((lt == VMT_DOUBLE && rt == VMT_BOOL) || (lt == VMT_BOOL && rt == VMT_DOUBLE)) {
        const VMOperand& d = lt == VMT_DOUBLE ? l : r;
        const VMOperand& b = lt == VMT_BOOL ? l : r;
        if (op == VMOp::And) return VMResult_Real(double(VMOp_Trunc64(d.d) & int64_t(b.i)));
        if (op == VMOp::Or) return VMResult_Real(double(VMOp_Trunc64(d.d) | (b.i == 1 ? 1 : 0)));
        *matched = false;
        return VMResult{};
    }
    // The work is done in 64 bits and the result type follows the operands: a double on either
    // side gives a double, two int32s give an int32, and the rest give a long. Int32 -1 and long
    // 255 sign-extend to a long 255. A double result beyond 2^53 may be rounded.
    if (num(lt) && num(rt)) {
        const int64_t v = apply(As64(l), As64(r));
        if (lt == VMT_DOUBLE || rt == VMT_DOUBLE) return VMResult_Real(double(v));
        if (lt == VMT_INT && rt == VMT_INT) return VMResult_Int(int32_t(v));
        return VMResult_Long(v);
    }
    *matched = false;
    return VMResult{};
}

// Bools have no shift rule, unlike in Logic. unsignedFlag is read only on the right-shift paths.
VMResult Shift(VMOp op, const VMOperand& l, const VMOperand& r, bool unsignedFlag, bool* matched)
{
    *matched = true;
    const uint32_t lt = l.type, rt = r.type;
    auto num = [](uint32_t t) { return t == VMT_DOUBLE || t == VMT_INT || t == VMT_LONG; };
    if (!num(lt) || !num(rt)) {
        *matched = false;
        return VMResult{};
    }
    if (op == VMOp::Shl) {
        // The shift is done unsigned so that bits pushed past the top are simply dropped. The
        // count wraps at 32, so 1 << 33 gives 2.
        if (lt == VMT_INT && rt == VMT_INT) return VMResult_Int(int32_t(uint32_t(l.i) << (r.i & 31)));
        if (lt == VMT_INT && rt == VMT_DOUBLE)
            return VMResult_Real(double(int32_t(uint32_t(l.i) << (VMOp_Trunc64(r.d) & 31))));
        // An int32 shifted by a long count lands here too and is widened first: 1 << 40 gives the
        // long 1099511627776 instead of wrapping the count at 32.
        const uint64_t count = rt == VMT_DOUBLE ? uint64_t(VMOp_Trunc64(r.d)) : Count32(r);
        const int64_t v = int64_t(Shl64(uint64_t(As64(l)), count));
        if (lt == VMT_DOUBLE || rt == VMT_DOUBLE) return VMResult_Real(double(v));
        return VMResult_Long(v);
    }
    // Shift right: arithmetic, then the unsigned flag clears the top bit.
    if (lt == VMT_INT && rt == VMT_INT) {
        // The sign is shifted in first and only bit 31 is cleared afterwards. With the flag, -8 >>
        // 1 goes from -4 (0xFFFFFFFC) to 0x7FFFFFFC, which is 2147483644; a count of 0 clears the
        // bit as well.
        int32_t v = l.i >> (r.i & 31);
        if (unsignedFlag) v &= 0x7FFFFFFF;
        return VMResult_Int(v);
    }
    if (lt == VMT_INT && rt == VMT_DOUBLE) {
        uint32_t v = uint32_t(l.i >> (VMOp_Trunc64(r.d) & 31));
        if (unsignedFlag) v &= 0x7FFFFFFFu;
        return VMResult_Real(double(v));
    }
    const uint64_t count = rt == VMT_DOUBLE ? uint64_t(VMOp_Trunc64(r.d)) : Count32(r);
    uint64_t v = uint64_t(Sar64(As64(l), count));
    if (unsignedFlag) v &= 0x7FFFFFFFFFFFFFFFull;
    if (lt == VMT_DOUBLE || rt == VMT_DOUBLE) return VMResult_Real(double(v));
    return VMResult_Long(int64_t(v));
}

// The right operand is on top of the stack and the left one lies s1 bytes above it in memory,
// since popping adds to sp. If the entry check fails, sp comes back unchanged and nothing is read.
uint8_t* TypedBitwise(VMOp op, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const int32_t s1 = VMOp_EntryBytes(t1), s2 = VMOp_EntryBytes(t2);
    if (!VM_CheckEntries(frame, sp, t1, t2)) return sp;
    VMOperand r, l;
    VMOp_Read(frame, op, 1, t1, sp, &r);
    VMOp_Read(frame, op, 2, t2, sp + s1, &l);
    bool matched = false;
    VMResult result = op == VMOp::Shl || op == VMOp::Shr ? Shift(op, l, r, (word & 0x8000u) != 0, &matched)
                                                         : Logic(op, l, r, &matched);
    // After the report returns, both operands are still released and popped and a result is still
    // pushed, so the stack keeps its balance.
    if (!matched) VMOp_ReportNoRule(frame, op);
    VMOp_Release(&r);
    VMOp_Release(&l);
    sp += s1 + s2;
    return VMOp_Push(frame, sp, result, t1 == VMT_VAR || t2 == VMT_VAR, VMT_DOUBLE);
}

// JS_ToInt32 / JS_ToUint32 of a value; false when the handler stops.
bool ToInteger(VMFrame* frame, const RValue* v, bool asUnsigned, double* out, const char* failure)
{
    return VMOp_Convert(frame, v, asUnsigned ? JS_ToUint32 : JS_ToInt32, out, failure);
}

// Converts both operands to 32-bit integers by the JavaScript rules and pushes a real. Any failure
// returns with the operands popped and no result pushed.
uint8_t* OmBitwise(VMOp op, const VMOmText& t, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const int32_t s1 = VMOp_EntryBytes(t1), s2 = VMOp_EntryBytes(t2);
    if (!VM_CheckEntries(frame, sp, t1, t2)) return sp;
    RValue left, right;
    // The inner call reads the right operand from the top and returns the position from which the
    // left one is read, so the nesting order matters.
    VM_EntryToValue(&left, t2, VM_EntryToValue(&right, t1, sp));
    sp += s1 + s2;
    const bool unsignedShift = op == VMOp::Shr && (word & 0x8000u) != 0;
    double a = 0, b = 0;
    bool ok = true;
    // The left side is tested first, so when both are missing only its error is thrown.
    if (left.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, t.missingLeft);
        ok = false;
    } else if (right.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, t.missingRight);
        ok = false;
    }
    // The right operand is not converted if the left conversion fails. The left one is read as
    // unsigned only when the flag is set, whereas a right shift reads its count as unsigned in
    // both forms.
    ok = ok && ToInteger(frame, &left, unsignedShift, &a, t.convertLeft) &&
         ToInteger(frame, &right, op == VMOp::Shr, &b, t.convertRight);
    // Both values are released before ok is tested, so the error paths release them too.
    RValue_Release(&left);
    RValue_Release(&right);
    if (!ok) return sp;
    // An unsigned conversion can yield up to 4294967295, which does not fit an int32. Going
    // through int64_t keeps the cast from double defined, and 4294967295 becomes -1.
    const int32_t ia = int32_t(int64_t(a)), ib = int32_t(int64_t(b));
    double v = 0;
    switch (op) {
    case VMOp::And: v = ia & ib; break;
    case VMOp::Or: v = ia | ib; break;
    case VMOp::Xor: v = ia ^ ib; break;
    case VMOp::Shl: v = int32_t(uint32_t(ia) << (ib & 31)); break;
    case VMOp::Shr:
        // Here the unsigned form is a true logical shift, unlike the typed form: -1 by 0 gives
        // 4294967295, where the signed form gives -1.
        v = unsignedShift ? double(uint32_t(int64_t(a)) >> (uint32_t(int64_t(b)) & 31)) : double(ia >> (ib & 31));
        break;
    default: break;
    }
    RValue out;
    RValue_SetReal(&out, v);
    return VM_PushValue(frame, sp, out);
}

} // namespace

VM_HANDLER(DoAnd)
{
    (void)operand;
    // A nonzero mode selects the object-model form; mode 0 selects the typed one. The other binary
    // handlers below choose the same way.
    if (VM_Mode(word) != 0)
        return OmBitwise(VMOp::And,
                         {"could not find variable before '&'", "could not find variable after '&'",
                          "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"},
                         word, sp, frame);
    return TypedBitwise(VMOp::And, word, sp, frame);
}

VM_HANDLER(DoOr)
{
    (void)operand;
    if (VM_Mode(word) != 0)
        return OmBitwise(VMOp::Or,
                         {"could not find variable before '|'", "could not find variable after '|'",
                          "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"},
                         word, sp, frame);
    return TypedBitwise(VMOp::Or, word, sp, frame);
}

VM_HANDLER(DoXor)
{
    (void)operand;
    if (VM_Mode(word) != 0)
        return OmBitwise(VMOp::Xor,
                         {"could not find variable before '^'", "could not find variable after '^'",
                          "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"},
                         word, sp, frame);
    return TypedBitwise(VMOp::Xor, word, sp, frame);
}

VM_HANDLER(DoShl)
{
    (void)operand;
    if (VM_Mode(word) != 0)
        return OmBitwise(VMOp::Shl,
                         {"could not find variable before '<<'", "could not find variable after '<<'",
                          "DoShl - could not convert lhs expr to a number", "DoShl - could not convert rhs expr to a number"},
                         word, sp, frame);
    return TypedBitwise(VMOp::Shl, word, sp, frame);
}

// Serves both right shifts: bit 0x8000 of the instruction word picks the unsigned one, and the
// callee reads it from word.
VM_HANDLER(DoShr)
{
    (void)operand;
    if (VM_Mode(word) != 0)
        return OmBitwise(VMOp::Shr,
                         {"could not find variable before '>>'", "could not find variable after '>>'",
                          "DoShr - could not convert lhs expr to a number", "DoShr - could not convert rhs expr to a number"},
                         word, sp, frame);
    return TypedBitwise(VMOp::Shr, word, sp, frame);
}

// Mode 1 is the object model's logical not and mode 2 its bitwise not. Any other mode is the typed
// form, which rewrites the entry where it lies.
VM_HANDLER(DoNot)
{
    (void)operand;
    const uint32_t t = VM_Type1(word);
    const uint32_t mode = VM_Mode(word);
    if (mode == 1 || mode == 2) {
        const int32_t size = VMOp_EntryBytes(t);
        if (!VM_CheckEntries(frame, sp, t)) return sp;
        RValue v;
        VM_EntryToValue(&v, t, sp);
        // The entry is popped before it is examined, so the error returns below leave it consumed
        // with nothing in its place.
        sp += size;
        if (v.kind == VALUE_UNSET) {
            VM_ThrowReferenceError(frame, mode == 1 ? "could not find lhs variable in logical not"
                                                    : "could not find lhs variable in binary not");
            return sp;
        }
        if (mode == 1) {
            const bool b = VM_ToBoolean(&v);
            RValue_Release(&v);
            return VM_PushData<int32_t>(frame, sp, b ? 0 : 1);
        }
        double d = 0;
        const bool ok = ToInteger(frame, &v, false, &d, "Unary ~ could not convert expr to a number");
        RValue_Release(&v);
        if (!ok) return sp;
        RValue out;
        RValue_SetReal(&out, double(~int32_t(int64_t(d))));
        return VM_PushValue(frame, sp, out);
    }
    // The typed form never moves sp, because each result has the same size as the entry it
    // overwrites.
    const int32_t size = VMOp_EntryBytes(t);
    if (!VM_CheckEntries(frame, sp, t)) return sp;
    if (t != VMT_VAR && t != VMT_STRING && !VM_IsPlainData(frame, sp, size)) {
        VM_Fault(frame, "VM stack entry does not match its instruction's type");
        return sp;
    }
    switch (t) {
    case VMT_DOUBLE: VM_Store(sp, double(~VMOp_Trunc64(VM_Load<double>(sp)))); break;
    case VMT_FLOAT: VM_Store(sp, float(~VMOp_Trunc32(VM_Load<float>(sp)))); break;
    case VMT_INT: VM_Store(sp, ~VM_Load<int32_t>(sp)); break;
    case VMT_LONG: VM_Store(sp, ~VM_Load<int64_t>(sp)); break;
    // A bool is negated logically, so any nonzero value becomes 0. An int32 of 1 would become -2
    // instead.
    case VMT_BOOL: VM_Store<int32_t>(sp, VM_Load<int32_t>(sp) == 0 ? 1 : 0); break;
    case VMT_STRING: VM_Report(frame, "DoNot :: Execution Engine - Cannot operate on string type"); break;
    case VMT_VAR: {
        RValue v = VM_LoadValue(sp);
        switch (RValue_Kind(&v)) {
        case VALUE_REAL:
        // The fraction is dropped before the bits are flipped, so 2.7 becomes -3.
        case VALUE_BOOL: v.val = double(~VMOp_Trunc64(v.val)); break;
        case VALUE_INT32: v.v32 = ~v.v32; break;
        case VALUE_INT64: v.v64 = ~v.v64; break;
        case VALUE_STRING: VM_Report(frame, "DoNot :: Execution Engine - Cannot operate on string type"); break;
        case VALUE_ARRAY: VM_Report(frame, "DoNot :: illegal array use"); break;
        default: VM_Report(frame, "DoNot :: Malformed variable"); break;
        }
        // The same value goes back into its slot, even after a report, so nothing is released
        // here.
        VM_StoreValue(sp, v);
        break;
    }
    default: break;
    }
    return sp;
}
