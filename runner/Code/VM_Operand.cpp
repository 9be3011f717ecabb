/*
 * Turns stack entries into operands the arithmetic rules can match, and turns their results back
 * into entries. A 16-byte value is unwrapped to the type code of its content, so one set of rules
 * serves typed entries and values alike. A handler reads the right operand, then the left,
 * computes, releases both and pushes at the popped stack pointer. An operand that was refused as a
 * value keeps type .v, which no arithmetic rule matches. String references stay with the operand
 * until VMOp_Release, unless the handler moves them into the result.
 */
#include "Code/VM_Operand.h"

#include <cmath>
#include <cstdio>

#include "Code/VM_Format.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/ValueConvert.h"
#include "Platform/SharedString.h"

namespace {

enum class Problem { Array, Pointer, Undefined, Malformed, String };

const char* ProblemText(Problem p)
{
    switch (p) {
    case Problem::Array: return "illegal array use";
    case Problem::Pointer: return "illegal pointer use";
    case Problem::Undefined: return "undefined value";
    case Problem::Malformed: return "Malformed variable";
    case Problem::String: return "Execution Engine - Cannot operate on string type";
    }
    return "";
}

// Whether op takes a string as operand n.
bool TakesString(VMOp op, int n, bool typed)
{
    // Add accepts a string on either side here; whether the two sides fit together is decided when
    // the sum is computed.
    if (op == VMOp::Add) return true;
    if (op == VMOp::Mul) return n == 1 || !typed;  // a .v string on the left matches no rule unreported
    return false;
}

void Report(VMFrame* frame, VMOp op, int n, Problem p, bool typed)
{
    const char* name = VMOp_Name(op);
    const char* text = ProblemText(p);
    if (op == VMOp::Mul) {
        // Mul's messages carry neither name nor position. An array on the left reads as malformed,
        // while one on the right keeps "illegal array use".
        if (p == Problem::Malformed || (n == 2 && p == Problem::Array)) text = "Variable is malformed";
        VM_Report(frame, "%s", text);
        return;
    }
    // The position is that of the entry on the stack: 1 is the top one, the right operand.
    const char* form = n == 1 ? ":1:" : ":2:";
    if (p == Problem::String) {
        switch (op) {
        case VMOp::Sub: form = ":"; break;
        case VMOp::Div:
        case VMOp::Rem:
        case VMOp::Mod: form = typed || n == 2 ? ":" : ":1:"; break;
        case VMOp::Neg: form = typed ? ":" : ":1:"; break;
        case VMOp::And: form = typed ? ":" : form; break;
        case VMOp::Or: form = typed && n == 1 ? ":" : form; break;
        case VMOp::Not: form = ":"; break;
        default: break;
        }
    }
    // This applies to every problem with the right operand of Shl, not just to strings.
    if (op == VMOp::Shl && n == 1) form = ":";
    // A lone ":" is doubled, so a string in Sub gives "DoSub :: Execution Engine - ...", while a
    // string value on the right of Div gives "DoDiv :1: ...".
    VM_Report(frame, "%s %s%s %s", name, form, form[1] ? "" : ":", text);
}

} // namespace

const char* VMOp_Name(VMOp op)
{
    switch (op) {
    case VMOp::Add: return "DoAdd";
    case VMOp::Sub: return "DoSub";
    case VMOp::Mul: return "DoMul";
    case VMOp::Div: return "DoDiv";
    case VMOp::Rem: return "DoRem";
    case VMOp::Mod: return "DoMod";
    case VMOp::Neg: return "DoNeg";
    case VMOp::And: return "DoAnd";
    case VMOp::Or: return "DoOr";
    case VMOp::Xor: return "DoXor";
    case VMOp::Shl: return "DoShl";
    case VMOp::Shr: return "DoShr";
    case VMOp::Not: return "DoNot";
    }
    return "";
}

void VMOp_ReportNoRule(VMFrame* frame, VMOp op)
{
    // Sub's text has no space before the colons, unlike the general form below.
    if (op == VMOp::Sub) {
        VM_Report(frame, "DoSub:: Execution Error");
        return;
    }
    VM_Report(frame, "%s :: Execution Error", VMOp_Name(op));
}

void VMOp_ReportDivideByZero(VMFrame* frame, VMOp op)
{
    VM_Report(frame, "%s :: Divide by zero", VMOp_Name(op));
}

int32_t VMOp_EntryBytes(uint32_t typeCode)
{
    return VM_EntrySize(typeCode);
}

// Only reads at p and pops nothing: the caller moves the stack pointer past both entries after
// releasing the operands.
void VMOp_Read(VMFrame* frame, VMOp op, int n, uint32_t typeCode, const uint8_t* p, VMOperand* out)
{
    *out = VMOperand{typeCode, 0, 0, 0, nullptr, false};
    switch (typeCode) {
    case VMT_DOUBLE: out->d = VM_Load<double>(p); return;
    case VMT_FLOAT: out->d = VM_Load<float>(p); return;
    case VMT_INT:
    case VMT_BOOL: out->i = VM_Load<int32_t>(p); return;
    case VMT_LONG: out->l = VM_Load<int64_t>(p); return;
    case VMT_STRING:
        out->s = VM_Load<SharedString*>(p);
        // Ownership is taken even when the string is reported next, so that VMOp_Release still
        // drops the reference.
        out->ownsString = true;
        // A typed string on the left of Mul is not reported here; it fails later as a pair without
        // a rule.
        if (!TakesString(op, n, true) && op != VMOp::Mul) Report(frame, op, n, Problem::String, true);
        return;
    case VMT_VAR: break;
    default: return;
    }
    RValue v = VM_LoadValue(p);
    switch (v.kind) {
    case VALUE_REAL:
    // A bool inside a value takes part as a real, whereas a typed .b entry keeps its own type and
    // has no arithmetic rule.
    case VALUE_BOOL:
        out->type = VMT_DOUBLE;
        out->d = v.val;
        return;
    case VALUE_INT32:
        out->type = VMT_INT;
        out->i = v.v32;
        return;
    case VALUE_INT64:
        out->type = VMT_LONG;
        out->l = v.v64;
        return;
    case VALUE_STRING:
        out->s = v.pStr;
        out->ownsString = true;
        if (TakesString(op, n, false)) {
            out->type = VMT_STRING;
        } else {
            // The type stays .v, but the reference is still held for VMOp_Release to drop.
            Report(frame, op, n, Problem::String, false);
        }
        return;
    default: break;
    }
    // Kinds not named below, such as objects and null, are reported as malformed.
    Problem p2 = Problem::Malformed;
    switch (RValue_Kind(&v)) {
    case VALUE_ARRAY: p2 = Problem::Array; break;
    case VALUE_PTR: p2 = Problem::Pointer; break;
    case VALUE_UNDEFINED: p2 = Problem::Undefined; break;
    default: break;
    }
    Report(frame, op, n, p2, false);
    // The operand keeps nothing of this value, and VMOp_Release handles strings only, so its
    // reference has to go here.
    RValue_Release(&v);
}

void VMOp_Release(VMOperand* operand)
{
    // A handler that passes the string on to its result clears ownsString first, which makes this
    // skip the DecRef. Resetting both fields lets a second call do nothing.
    if (operand->ownsString && operand->s) operand->s->DecRef();
    operand->s = nullptr;
    operand->ownsString = false;
}

uint8_t* VMOp_Push(VMFrame* frame, uint8_t* sp, const VMResult& r, bool asValue, uint32_t planned)
{
    if (asValue) {
        RValue v;
        v.v64 = 0;
        v.flags = 0;
        v.kind = VALUE_REAL;
        // A value is pushed even when no rule applied. Dividing the int32 value 5 by the int32
        // value 0 has a planned type of .d, so a real 0 is left on the stack.
        const uint32_t type = r.type == VMResult::kNone ? planned : r.type;
        switch (type) {
        case VMT_INT: v.kind = VALUE_INT32; v.v32 = r.i; break;
        case VMT_LONG: v.kind = VALUE_INT64; v.v64 = r.l; break;
        case VMT_STRING: v.kind = VALUE_STRING; v.pStr = r.s; break;
        // Inside a value a bool is stored as a real; as a typed entry it is pushed as a 32-bit
        // integer.
        case VMT_BOOL: v.kind = VALUE_BOOL; v.val = r.i; break;
        default: v.val = r.d; break;
        }
        return VM_PushValue(frame, sp, v);
    }
    switch (r.type) {
    case VMT_DOUBLE: return VM_PushData(frame, sp, r.d);
    case VMT_INT:
    case VMT_BOOL: return VM_PushData(frame, sp, r.i);
    case VMT_LONG: return VM_PushData(frame, sp, r.l);
    case VMT_STRING: return VM_PushString(frame, sp, r.s);
    // With kNone the stack just stays popped. To leave a zero entry after a zero divisor, the
    // caller sets the type before calling.
    default: return sp;
    }
}

int64_t VMOp_Trunc64(double v)
{
    return Real_TruncToInt64(v);
}

int32_t VMOp_Trunc32(double v)
{
    return Real_TruncToInt32(v);
}

bool VMOp_Convert(VMFrame* frame, const RValue* v, int (*convert)(RValue*, const RValue*), double* out,
                  const char* failure)
{
    // The result is read as a real and never released, so convert has to leave a plain real here.
    RValue n;
    n.v64 = 0;
    n.flags = 0;
    n.kind = VALUE_UNSET;
    const int status = convert(&n, v);
    // Only status 1 throws here. Any other non-zero status stops the operation without a new
    // error, and *out keeps its old value.
    if (status == 1) VM_ThrowTypeError(frame, failure);
    if (status != 0) return false;
    *out = n.val;
    return true;
}
