// add, sub, mul, div, rem (integer quotient), mod (remainder) and neg, in
// their typed forms and their object-model forms.
#include <climits>
#include <cmath>
#include <cstring>

#include "Code/JS_Number.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Operand.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/VM_StringAppend.h"
#include "Platform/SharedString.h"

namespace {

bool IsNumber(uint32_t t)
{
    return t == VMT_DOUBLE || t == VMT_INT || t == VMT_LONG;
}
double AsReal(const VMOperand& o)
{
    return o.type == VMT_DOUBLE ? o.d : o.type == VMT_INT ? double(o.i) : double(o.l);
}
int64_t AsLong(const VMOperand& o)
{
    return o.type == VMT_INT ? int64_t(o.i) : o.l;
}
// Int32 and int64 arithmetic wraps.
int32_t Wrap32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
int64_t AddWrap(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t SubWrap(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int64_t MulWrap(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
// Quotient and remainder; the one overflowing case (the most negative value
// by -1) gives the wrapped quotient and a remainder of 0.
int64_t Quot64(int64_t a, int64_t b) { return b == -1 ? int64_t(0 - uint64_t(a)) : a / b; }
int64_t Rem64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }
int32_t Quot32(int32_t a, int32_t b) { return b == -1 ? Wrap32(-int64_t(a)) : a / b; }
int32_t Rem32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }


const char* TextOf(const SharedString* s)
{
    return s && s->Text() ? s->Text() : "";
}

// A record's length is its text's: every record is built from a text it
// measured or from records it joined.
size_t LengthOf(const SharedString* s)
{
    return s && s->Text() ? size_t(s->Length()) : 0;
}

VMResult Concat(const VMOperand& l, const VMOperand& r)
{
    const char* a = TextOf(l.s);
    const char* b = TextOf(r.s);
    const size_t la = LengthOf(l.s), lb = LengthOf(r.s);
    auto* s = new SharedString(la + lb, SharedString::RoomTag{});
    std::memcpy(s->MutableText(), a, la);
    std::memcpy(s->MutableText() + la, b, lb);
    s->MutableText()[la + lb] = 0;
    VMResult res;
    res.type = VMT_STRING;
    res.s = s;
    return res;
}

VMResult Repeat(VMFrame* frame, int32_t n, const VMOperand& r)
{
    const char* text = TextOf(r.s);
    const int64_t len = int64_t(std::strlen(text));
    // An empty text repeated is empty however often.
    const int64_t times = n > 0 && len > 0 ? n : 0;
    VMResult res;
    res.type = VMT_STRING;
    // The total is computed in 64 bits: a product that does not fit a
    // string is refused rather than wrapped.
    if (len > 0 && times > g_Code.stringRepeatLimit / len) {
        VM_Report(frame, "DoMul :: String repetition too long (%lld x %lld)", (long long)len, (long long)times);
        res.s = new SharedString("");
        return res;
    }
    const size_t total = size_t(len * times);
    auto* s = new SharedString(total, SharedString::RoomTag{});
    for (int64_t k = 0; k < times; ++k) std::memcpy(s->MutableText() + k * len, text, size_t(len));
    s->MutableText()[total] = 0;
    res.s = s;
    return res;
}

// The typed computation of one handler; kNone for a pair without rule
// (reported here) or a zero divisor (reported here).
VMResult Compute(VMFrame* frame, VMOp op, const VMOperand& l, const VMOperand& r)
{
    const uint32_t lt = l.type, rt = r.type;
    const bool nums = IsNumber(lt) && IsNumber(rt);
    const bool anyReal = lt == VMT_DOUBLE || rt == VMT_DOUBLE;
    const bool ints = lt == VMT_INT && rt == VMT_INT;
    VMResult none;
    switch (op) {
    case VMOp::Add:
    case VMOp::Sub:
    case VMOp::Mul:
        if (nums) {
            if (anyReal) {
                const double a = AsReal(l), b = AsReal(r);
                return VMResult_Real(op == VMOp::Add ? a + b : op == VMOp::Sub ? a - b : a * b);
            }
            const int64_t a = AsLong(l), b = AsLong(r);
            const int64_t v = op == VMOp::Add ? AddWrap(a, b) : op == VMOp::Sub ? SubWrap(a, b) : MulWrap(a, b);
            return ints ? VMResult_Int(Wrap32(v)) : VMResult_Long(v);
        }
        if (op == VMOp::Add && lt == VMT_STRING && rt == VMT_STRING) return Concat(l, r);
        if (op == VMOp::Mul && rt == VMT_STRING && (lt == VMT_DOUBLE || lt == VMT_INT))
            return Repeat(frame, lt == VMT_DOUBLE ? VMOp_Trunc32(l.d) : l.i, r);
        break;
    case VMOp::Div:
        if (!nums) break;
        if (anyReal) return VMResult_Real(AsReal(l) / AsReal(r));
        if (AsLong(r) == 0) {
            VMOp_ReportDivideByZero(frame, op);
            return none;
        }
        if (ints) return VMResult_Int(Quot32(l.i, r.i));
        return VMResult_Long(Quot64(AsLong(l), AsLong(r)));
    case VMOp::Rem:
        if (!nums) break;
        if (rt == VMT_DOUBLE) {  // zero test A
            if (VMOp_Trunc32(std::fabs(r.d)) == 0) {
                VMOp_ReportDivideByZero(frame, op);
                return none;
            }
            if (lt == VMT_INT) return VMResult_Real(double(Quot32(l.i, VMOp_Trunc32(r.d))));
            const int64_t a = lt == VMT_DOUBLE ? VMOp_Trunc64(l.d) : l.l;
            const int64_t b = VMOp_Trunc64(r.d);
            if (b == 0) {
                VMOp_ReportDivideByZero(frame, op);
                return none;
            }
            return VMResult_Real(double(Quot64(a, b)));
        }
        if (AsLong(r) == 0) {  // zero test C
            VMOp_ReportDivideByZero(frame, op);
            return none;
        }
        if (lt == VMT_DOUBLE) {
            const int64_t q = Quot64(VMOp_Trunc64(l.d), AsLong(r));
            return rt == VMT_LONG ? VMResult_Long(q) : VMResult_Real(double(q));
        }
        if (ints) return VMResult_Int(Quot32(l.i, r.i));
        return VMResult_Long(Quot64(AsLong(l), AsLong(r)));
    case VMOp::Mod:
        if (!nums) break;
        if (rt == VMT_DOUBLE) {  // zero test B
            if (std::fabs(r.d) < 1e-10) {
                VMOp_ReportDivideByZero(frame, op);
                return none;
            }
            return VMResult_Real(VMOp_Fmod(AsReal(l), r.d));
        }
        if (AsLong(r) == 0) {  // zero test C
            VMOp_ReportDivideByZero(frame, op);
            return none;
        }
        if (lt == VMT_DOUBLE) return VMResult_Real(VMOp_Fmod(l.d, AsReal(r)));
        if (ints) return VMResult_Int(Rem32(l.i, r.i));
        return VMResult_Long(Rem64(AsLong(l), AsLong(r)));
    default: break;
    }
    VMOp_ReportNoRule(frame, op);
    return none;
}

// The result type a pair would give, for the entry left by a report.
uint32_t Planned(VMOp op, uint32_t lt, uint32_t rt)
{
    if (lt == VMT_VAR || rt == VMT_VAR) return VMT_DOUBLE;
    if ((op == VMOp::Add && lt == VMT_STRING && rt == VMT_STRING) || (op == VMOp::Mul && rt == VMT_STRING))
        return VMT_STRING;
    if (lt == VMT_DOUBLE || rt == VMT_DOUBLE) return VMT_DOUBLE;
    if (lt == VMT_INT && rt == VMT_INT) return VMT_INT;
    if (IsNumber(lt) && IsNumber(rt)) return VMT_LONG;
    return VMResult::kNone;
}

uint8_t* TypedBinary(VMOp op, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const int32_t s1 = VMOp_EntryBytes(t1), s2 = VMOp_EntryBytes(t2);
    if (!VM_CheckEntries(frame, sp, t1, t2)) return sp;
    VMOperand r, l;
    VMOp_Read(frame, op, 1, t1, sp, &r);
    VMOp_Read(frame, op, 2, t2, sp + s1, &l);
    VMResult result;
    if (op == VMOp::Add && t1 == VMT_VAR && t2 == VMT_VAR && l.type == VMT_STRING && r.type == VMT_STRING &&
        VM_AppendToStoredString(frame, word, l.s, r.s)) {
        // The left entry's reference is the sum's now.
        result.type = VMT_STRING;
        result.s = l.s;
        l.ownsString = false;
    } else {
        result = Compute(frame, op, l, r);
    }
    VMOp_Release(&r);
    VMOp_Release(&l);
    sp += s1 + s2;
    const bool asValue = t1 == VMT_VAR || t2 == VMT_VAR;
    uint32_t planned = Planned(op, t2, t1);
    // A typed pair leaves its planned entry after a zero divisor only.
    if (!asValue && result.type == VMResult::kNone && planned != VMResult::kNone &&
        (op == VMOp::Div || op == VMOp::Rem || op == VMOp::Mod) && IsNumber(l.type) && IsNumber(r.type)) {
        result.type = planned;
    }
    return VMOp_Push(frame, sp, result, asValue, planned);
}

// ---- object-model forms ----

struct Popped {
    RValue left, right;
};

// Pops the two entries as values (first entry right). False on a stack fault.
bool PopValues(uint32_t word, uint8_t*& sp, VMFrame* frame, Popped* out)
{
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const int32_t s1 = VMOp_EntryBytes(t1), s2 = VMOp_EntryBytes(t2);
    if (!VM_CheckEntries(frame, sp, t1, t2)) return false;
    const uint8_t* p = VM_EntryToValue(&out->right, t1, sp);
    VM_EntryToValue(&out->left, t2, p);
    sp += s1 + s2;
    return true;
}

void ReleasePopped(Popped* p)
{
    RValue_Release(&p->left);
    RValue_Release(&p->right);
}

// JS_ToNumber with the handler's message on failure; false when the
// operation cannot go on.
bool ToNumber(VMFrame* frame, const RValue* v, double* out, const char* failure)
{
    return VMOp_Convert(frame, v, JS_ToNumber, out, failure);
}

uint8_t* OmArithmetic(VMOp op, const VMOmText& t, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    Popped p;
    if (!PopValues(word, sp, frame, &p)) return sp;
    double a = 0, b = 0;
    bool ok = true;
    if (p.left.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, t.missingLeft);
        ok = false;
    } else if (p.right.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, t.missingRight);
        ok = false;
    }
    ok = ok && ToNumber(frame, &p.left, &a, t.convertLeft) && ToNumber(frame, &p.right, &b, t.convertRight);
    ReleasePopped(&p);
    if (!ok) return sp;
    double v = 0;
    switch (op) {
    case VMOp::Add: v = a + b; break;
    case VMOp::Sub: v = a - b; break;
    case VMOp::Mul: v = a * b; break;
    case VMOp::Div: v = a / b; break;
    case VMOp::Mod:
        if (std::isnan(a) || std::isnan(b) || std::isinf(a) || b == 0) v = NAN;
        else if (std::isinf(b) || a == 0) v = a;
        else v = VMOp_Fmod(a, b);
        break;
    default: break;
    }
    RValue out;
    VM_SetNumber(&out, v);
    return VM_PushValue(frame, sp, out);
}

// `s + t` of the object-model add where s is the left entry's string: the
// two copies of it made for the conversions (pl, sl) are dropped, so that
// the variable and the left entry are its holders again, and the append is
// made in place as the typed add makes it. On success pl and sl hold
// nothing; otherwise they are as they were.
bool AppendToLeft(VMFrame* frame, uint32_t word, const RValue* left, RValue* pl, RValue* sl, const RValue& sr)
{
    SharedString* s = RValue_Kind(left) == VALUE_STRING ? left->pStr : nullptr;
    if (!s || RValue_Kind(pl) != VALUE_STRING || pl->pStr != s || RValue_Kind(sl) != VALUE_STRING ||
        sl->pStr != s || s->RefCount() != 4)
        return false;
    s->DecRef();
    s->DecRef();
    if (!VM_AppendToStoredString(frame, word, s, sr.pStr)) {
        s->IncRef();
        s->IncRef();
        return false;
    }
    RValue_SetUndefined(pl);
    RValue_SetUndefined(sl);
    return true;
}

// add with mode 1: primitives first; a string on either side concatenates.
uint8_t* OmAdd(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    Popped p;
    if (!PopValues(word, sp, frame, &p)) return sp;
    if (p.left.kind == VALUE_UNSET || p.right.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, p.left.kind == VALUE_UNSET ? "could not find variable before '+' operator"
                                                                 : "could not find variable after '+' operator");
        ReleasePopped(&p);
        return sp;
    }
    RValue pl, pr;
    RValue_SetUndefined(&pl);
    RValue_SetUndefined(&pr);
    int status = VM_ToPrimitive(&pl, &p.left);
    if (status == 1) VM_ThrowTypeError(frame, "Could not convert left-hand-side of add operator to a primitive");
    if (status == 0) {
        status = VM_ToPrimitive(&pr, &p.right);
        if (status == 1) VM_ThrowTypeError(frame, "Could not convert right-hand-side of add operator to a primitive");
    }
    RValue out;
    RValue_SetUndefined(&out);
    bool pushed = false;
    if (status == 0) {
        if (RValue_Kind(&pl) == VALUE_STRING || RValue_Kind(&pr) == VALUE_STRING) {
            RValue sl, sr;
            VM_ToStringValue(&sl, &pl);
            VM_ToStringValue(&sr, &pr);
            if (AppendToLeft(frame, word, &p.left, &pl, &sl, sr)) {
                // The left entry's reference is the sum's now.
                out.kind = VALUE_STRING;
                out.pStr = p.left.pStr;
                RValue_SetUndefined(&p.left);
            } else {
                VMOperand ol{VMT_STRING, 0, 0, 0, sl.pStr, false}, orr{VMT_STRING, 0, 0, 0, sr.pStr, false};
                VMResult c = Concat(ol, orr);
                RValue_Release(&sl);
                out.kind = VALUE_STRING;
                out.pStr = c.s;
            }
            RValue_Release(&sr);
            pushed = true;
        } else {
            double a = 0, b = 0;
            if (ToNumber(frame, &pl, &a, "Could not convert left-hand-side of add operator to a number") &&
                ToNumber(frame, &pr, &b, "Could not convert right-hand-side of add operator to a number")) {
                VM_SetNumber(&out, a + b);
                pushed = true;
            }
        }
    }
    RValue_Release(&pl);
    RValue_Release(&pr);
    ReleasePopped(&p);
    if (!pushed) return sp;
    return VM_PushValue(frame, sp, out);
}

// One side of a real pair: a real value entry, or an integer entry.
bool PairSide(VMFrame* frame, uint32_t type, const uint8_t* at, double* out)
{
    if (type == VMT_VAR) {
        if (!VM_IsValueEntry(frame, at)) return false;
        const RValue v = VM_LoadValue(at);
        if (v.kind != VALUE_REAL) return false;
        *out = v.val;
        return true;
    }
    if (!VM_IsPlainData(frame, at, 4)) return false;
    *out = VM_Load<int32_t>(at);
    return true;
}

// Two real values, or a real value and an integer either way round (`a + b`,
// `i + 1`, `i * 2`): the real value every typed rule gives such a pair,
// without the general operand reads. Null when the entries are of another
// shape.
template <typename F>
uint8_t* RealPair(uint32_t word, uint8_t* sp, VMFrame* frame, F f)
{
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    if ((t1 != VMT_VAR && t1 != VMT_INT) || (t2 != VMT_VAR && t2 != VMT_INT) || (t1 == VMT_INT && t2 == VMT_INT))
        return nullptr;
    const int32_t s1 = t1 == VMT_VAR ? 16 : 4, s2 = t2 == VMT_VAR ? 16 : 4;
    if (!VM_CanPop(frame, sp, s1 + s2)) return nullptr;
    double r, l;
    if (!PairSide(frame, t1, sp, &r) || !PairSide(frame, t2, sp + s1, &l)) return nullptr;
    RValue out;
    out.v64 = 0;
    out.flags = 0;
    out.kind = VALUE_REAL;
    out.val = f(l, r);
    return VM_PushValue(frame, sp + s1 + s2, out);
}

} // namespace

VM_HANDLER(DoAdd)
{
    (void)operand;
    const uint32_t mode = VM_Mode(word);
    if (mode == 0) {
        if (uint8_t* done = RealPair(word, sp, frame, [](double a, double b) { return a + b; })) return done;
    }
    if (mode == 1) return OmAdd(word, sp, frame);
    if (mode == 2)
        return OmArithmetic(VMOp::Add,
                            {"could not find variable before '+'", "could not find variable after '+'",
                             "Could not convert left-hand-side of add operator to a number # 2",
                             "Could not convert right-hand-side of add operator to a number # 2"},
                            word, sp, frame);
    return TypedBinary(VMOp::Add, word, sp, frame);
}

VM_HANDLER(DoSub)
{
    (void)operand;
    if (VM_Mode(word) == 0) {
        if (uint8_t* done = RealPair(word, sp, frame, [](double a, double b) { return a - b; })) return done;
    }
    if (VM_Mode(word) == 1)
        return OmArithmetic(VMOp::Sub,
                            {"could not find variable before '-'", "could not find variable after '-'",
                             "Could not convert left-hand-side of subtraction operator to a number",
                             "Could not convert right-hand-side of subtraction operator to a number"},
                            word, sp, frame);
    return TypedBinary(VMOp::Sub, word, sp, frame);
}

VM_HANDLER(DoMul)
{
    (void)operand;
    if (VM_Mode(word) == 0) {
        if (uint8_t* done = RealPair(word, sp, frame, [](double a, double b) { return a * b; })) return done;
    }
    if (VM_Mode(word) == 1)
        return OmArithmetic(VMOp::Mul,
                            {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                             "Could not convert left-hand-side of '*' operator to a number",
                             "Could not convert right-hand-side of '*' operator to a number"},
                            word, sp, frame);
    return TypedBinary(VMOp::Mul, word, sp, frame);
}

VM_HANDLER(DoDiv)
{
    (void)operand;
    if (VM_Mode(word) == 1)
        return OmArithmetic(VMOp::Div,
                            {"could not find lhs variable on div", "could not find lhs variable on div",
                             "Could not convert left-hand-side of '/' operator to a number",
                             "Could not convert right-hand-side of '/' operator to a number"},
                            word, sp, frame);
    return TypedBinary(VMOp::Div, word, sp, frame);
}

VM_HANDLER(DoRem)
{
    (void)operand;
    return TypedBinary(VMOp::Rem, word, sp, frame);
}

VM_HANDLER(DoMod)
{
    (void)operand;
    if (VM_Mode(word) == 1)
        return OmArithmetic(VMOp::Mod,
                            {"could not find lhs variable on mod", "could not find lhs variable on mod",
                             "Could not convert left-hand-side of '%' operator to a number",
                             "Could not convert right-hand-side of '%' operator to a number"},
                            word, sp, frame);
    return TypedBinary(VMOp::Mod, word, sp, frame);
}

namespace {

double FlipSign(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    bits ^= 0x8000000000000000ull;
    std::memcpy(&d, &bits, 8);
    return d;
}

uint8_t* OmNeg(uint32_t word, uint8_t* sp, VMFrame* frame, bool negate)
{
    const uint32_t t1 = VM_Type1(word);
    const int32_t s1 = VMOp_EntryBytes(t1);
    if (!VM_CheckEntries(frame, sp, t1)) return sp;
    RValue v;
    VM_EntryToValue(&v, t1, sp);
    sp += s1;
    double d = 0;
    bool ok = true;
    if (v.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, negate ? "could not find lhs variable in unary-"
                                             : "could not find lhs variable in unary - #2");
        ok = false;
    }
    ok = ok && ToNumber(frame, &v, &d, "Unary - could not convert expr to a number");
    RValue_Release(&v);
    if (!ok) return sp;
    RValue out;
    VM_SetNumber(&out, std::isnan(d) ? d : (negate ? FlipSign(d) : d));
    return VM_PushValue(frame, sp, out);
}

} // namespace

VM_HANDLER(DoNeg)
{
    (void)operand;
    const uint32_t mode = VM_Mode(word);
    if (mode == 1 || mode == 2) return OmNeg(word, sp, frame, mode == 1);
    const uint32_t t = VM_Type1(word);
    const int32_t size = t == VMT_DOUBLE || t == VMT_LONG ? 8 : t == VMT_VAR ? 16 : t <= VMT_STRING ? (t == VMT_STRING ? 8 : 4) : 0;
    if (!VM_CheckEntries(frame, sp, t)) return sp;
    // Typed entries change in place: they must not be part of a value.
    if (t != VMT_VAR && t != VMT_STRING && !VM_IsPlainData(frame, sp, size)) {
        VM_Fault(frame, "VM stack entry does not match its instruction's type");
        return sp;
    }
    switch (t) {
    case VMT_DOUBLE: VM_Store(sp, FlipSign(VM_Load<double>(sp))); break;
    case VMT_FLOAT: {
        uint32_t bits = VM_Load<uint32_t>(sp) ^ 0x80000000u;
        VM_Store(sp, bits);
        break;
    }
    case VMT_INT:
    case VMT_BOOL: VM_Store(sp, int32_t(0u - VM_Load<uint32_t>(sp))); break;
    case VMT_LONG: VM_Store(sp, int64_t(0ull - VM_Load<uint64_t>(sp))); break;
    case VMT_STRING: VM_Report(frame, "DoNeg :: Execution Engine - Cannot operate on string type"); break;
    case VMT_VAR: {
        RValue v = VM_LoadValue(sp);
        switch (v.kind) {
        case VALUE_REAL:
        case VALUE_BOOL: v.val = FlipSign(v.val); break;
        case VALUE_INT32: v.v32 = int32_t(0u - uint32_t(v.v32)); break;
        case VALUE_INT64: v.v64 = int64_t(0ull - uint64_t(v.v64)); break;
        case VALUE_STRING: VM_Report(frame, "DoNeg :1: Execution Engine - Cannot operate on string type"); break;
        case VALUE_ARRAY: VM_Report(frame, "DoNeg :1: illegal array use"); break;
        case VALUE_PTR: VM_Report(frame, "DoNeg :1: illegal pointer use"); break;
        case VALUE_UNDEFINED: VM_Report(frame, "DoNeg :1: undefined value"); break;
        default: VM_Report(frame, "DoNeg :1: Malformed variable"); break;
        }
        VM_StoreValue(sp, v);
        break;
    }
    default: break;
    }
    return sp;
}

namespace {

// Whether the left record of a join can take the right text in place: the
// add's own left entry is its one holder (a sum made by the add before it,
// in `a + b + c`), so the sum replaces it where no one else can see it.
bool AppendToOnlyHolder(SharedString* l, const SharedString* r)
{
    if (!l || l == r || l->RefCount() != 1 || !l->Text()) return false;
    return l->Append(TextOf(r), LengthOf(r));
}

// add.v.v of two string values in the plain mode, as the typed add joins
// them: appended in place to the left record when the left entry is its
// one holder or the store after the add replaces its one other holder, else
// a new record; the right record's reference, and the left's when a new
// record is made, are dropped.
uint8_t* AddStringValues(uint32_t word, uint8_t* sp, VMFrame* frame, SharedString* l, SharedString* r)
{
    SharedString* sum = l;
    if (!AppendToOnlyHolder(l, r) && !VM_AppendToStoredString(frame, word, l, r)) {
        const size_t la = LengthOf(l), lb = LengthOf(r);
        sum = new SharedString(la + lb, SharedString::RoomTag{});
        std::memcpy(sum->MutableText(), TextOf(l), la);
        std::memcpy(sum->MutableText() + la, TextOf(r), lb);
        sum->MutableText()[la + lb] = 0;
        if (l) l->DecRef();
    }
    if (r) r->DecRef();
    RValue out;
    out.v64 = 0;
    out.flags = 0;
    out.kind = VALUE_STRING;
    out.pStr = sum;
    VM_StoreValue(sp + 16, out);
    return sp + 16;
}

// The general add or sub, kept out of line so that the reals' way makes
// no call and saves no registers; two string values are joined here.
template <bool Add>
[[gnu::noinline]] uint8_t* GeneralAddOrSub(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if constexpr (Add) {
        if (VM_Mode(word) == 0 && VM_Type1(word) == VMT_VAR && VM_Type2(word) == VMT_VAR &&
            VM_Ceiling(frame) - sp >= 32) {
            if (VM_AreTwoValueEntries(frame, sp)) {
                const RValue r = VM_LoadValue(sp), l = VM_LoadValue(sp + 16);
                if (r.kind == VALUE_STRING && l.kind == VALUE_STRING)
                    return AddStringValues(word, sp, frame, l.pStr, r.pStr);
            }
        }
    }
    return Add ? DoAdd(word, sp, operand, frame) : DoSub(word, sp, operand, frame);
}

// add.v.v / sub.v.v of two reals (chosen at load for the plain mode): both
// entries are checked as the general handler checks them; any other shape
// goes to it, which reports as before.
template <bool Add, bool kProven>
[[gnu::always_inline]] inline uint8_t* RealValues(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if constexpr (kProven) {
        // Both entries were pushed as values since the code's start and
        // are still on top: only their kinds are left to look at.
        const RValue r = VM_LoadValue(sp), l = VM_LoadValue(sp + 16);
        if (r.kind == VALUE_REAL && l.kind == VALUE_REAL) [[likely]] {
            RValue out;
            RValue_SetReal(&out, Add ? l.val + r.val : l.val - r.val);
            VM_StoreValue(sp + 16, out);
            return sp + 16;
        }
    } else if (VM_Ceiling(frame) - sp >= 32) {
        if (VM_AreTwoValueEntries(frame, sp)) {
            const RValue r = VM_LoadValue(sp), l = VM_LoadValue(sp + 16);
            if (r.kind == VALUE_REAL && l.kind == VALUE_REAL) {
                RValue out;
                RValue_SetReal(&out, Add ? l.val + r.val : l.val - r.val);
                VM_StoreValue(sp + 16, out);
                return sp + 16;
            }
        }
    }
    return GeneralAddOrSub<Add>(word, sp, operand, frame);
}

} // namespace

VM_HANDLER(VM_AddRealValues)
{
    return RealValues<true, false>(word, sp, operand, frame);
}

VM_HANDLER(VM_SubRealValues)
{
    return RealValues<false, false>(word, sp, operand, frame);
}

// mul.v.v in the plain mode (chosen at load): two real values multiply in
// place, as add.v.v and sub.v.v do; anything else goes the general way.
VM_HANDLER(VM_MulRealValues)
{
    if (VM_Ceiling(frame) - sp >= 32) {
        if (VM_AreTwoValueEntries(frame, sp)) {
            const RValue r = VM_LoadValue(sp), l = VM_LoadValue(sp + 16);
            if (r.kind == VALUE_REAL && l.kind == VALUE_REAL) {
                RValue out;
                RValue_SetReal(&out, l.val * r.val);
                VM_StoreValue(sp + 16, out);
                return sp + 16;
            }
        }
    }
    return DoMul(word, sp, operand, frame);
}

VM_HANDLER(VM_AddProvenValues)
{
    return RealValues<true, true>(word, sp, operand, frame);
}

VM_HANDLER(VM_SubProvenValues)
{
    return RealValues<false, true>(word, sp, operand, frame);
}

namespace {

// add.i.v / sub.i.v / mul.i.v (`x + 1`, `i * 2`) in the plain mode, chosen
// at load: an integer on top of a real value gives the real the general
// rule gives, written over the value entry in place (its tags stay those
// of a value).
template <VMOp Op>
inline uint8_t* IntOnReal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (VM_CanPop(frame, sp, 20) && VM_IsPlainData(frame, sp, 4) && VM_IsValueEntry(frame, sp + 4)) {
        const RValue l = VM_LoadValue(sp + 4);
        if (l.kind == VALUE_REAL) {
            const double r = VM_Load<int32_t>(sp);
            RValue out;
            RValue_SetReal(&out, Op == VMOp::Add ? l.val + r : Op == VMOp::Sub ? l.val - r : l.val * r);
            VM_StoreValue(sp + 4, out);
            return sp + 4;
        }
    }
    if constexpr (Op == VMOp::Add) return DoAdd(word, sp, operand, frame);
    else if constexpr (Op == VMOp::Sub) return DoSub(word, sp, operand, frame);
    else return DoMul(word, sp, operand, frame);
}

} // namespace

VM_HANDLER(VM_AddIntToReal)
{
    return IntOnReal<VMOp::Add>(word, sp, operand, frame);
}

VM_HANDLER(VM_SubIntFromReal)
{
    return IntOnReal<VMOp::Sub>(word, sp, operand, frame);
}

VM_HANDLER(VM_MulRealByInt)
{
    return IntOnReal<VMOp::Mul>(word, sp, operand, frame);
}

// mod.i.v (`i mod 5`) in the plain mode (chosen at load): a real value by a
// non-zero integer, in place; a zero divisor (reported) and anything else
// go the general way.
VM_HANDLER(VM_ModRealByInt)
{
    if (VM_CanPop(frame, sp, 20) && VM_IsPlainData(frame, sp, 4) && VM_IsValueEntry(frame, sp + 4)) {
        const RValue l = VM_LoadValue(sp + 4);
        const int32_t r = VM_Load<int32_t>(sp);
        if (l.kind == VALUE_REAL && r != 0) {
            RValue out;
            RValue_SetReal(&out, VMOp_Fmod(l.val, double(r)));
            VM_StoreValue(sp + 4, out);
            return sp + 4;
        }
    }
    return DoMod(word, sp, operand, frame);
}

// mod.v.v in the plain mode (chosen at load): two real values, the divisor
// not within DoMod's zero test, in place; anything else goes the general way.
VM_HANDLER(VM_ModRealValues)
{
    if (VM_CanPop(frame, sp, 32) && VM_AreTwoValueEntries(frame, sp)) {
        const RValue r = VM_LoadValue(sp), l = VM_LoadValue(sp + 16);
        if (r.kind == VALUE_REAL && l.kind == VALUE_REAL && !(std::fabs(r.val) < 1e-10)) {
            RValue out;
            RValue_SetReal(&out, VMOp_Fmod(l.val, r.val));
            VM_StoreValue(sp + 16, out);
            return sp + 16;
        }
    }
    return DoMod(word, sp, operand, frame);
}
