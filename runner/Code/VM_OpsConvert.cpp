// conv: converting the top entry from one type code to another, its two
// object-model forms, and the fast int-to-value form of the index.
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "Code/JS_Number.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Operand.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/ValueText.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

namespace {

// The leading decimal number of a text (sign, digits, fraction, exponent);
// 0 when the text does not start with one.
double LeadingDecimal(const char* t)
{
    if (!t) return 0;
    const char* p = t;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9') ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p, digits = true;
    }
    if (!digits) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    char buffer[128];
    const size_t n = size_t(p - start) < sizeof buffer - 1 ? size_t(p - start) : sizeof buffer - 1;
    std::memcpy(buffer, start, n);
    buffer[n] = 0;
    return std::strtod(buffer, nullptr);
}

// The leading base-10 integer of a text, wrapping to 32 bits; 0 when none.
int32_t LeadingInteger(const char* t)
{
    if (!t) return 0;
    const char* p = t;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10u + uint32_t(*p++ - '0');
    return int32_t(negative ? 0u - v : v);
}

SharedString* NewText(const char* format, ...) __attribute__((format(printf, 1, 2)));
SharedString* NewText(const char* format, ...)
{
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return new SharedString(buffer);
}

// The source after classification.
struct Source {
    uint32_t type;  // .d .f .i .l .b .s, or .v when it stayed a value
    double d;
    float f;
    int32_t i;
    int64_t l;
    SharedString* s;
    RValue v;
};

} // namespace

VM_HANDLER(DoConv)
{
    (void)operand;
    const uint32_t from = VM_Type1(word), to = VM_Type2(word);
    const int32_t size = VMOp_EntryBytes(from);
    if (!VM_CheckEntries(frame, sp, from)) return sp;
    if (from == VMT_STRING && to == VMT_VAR && !(word & 0x300u)) {
        // A string entry made a value: its reference moves to the value.
        RValue value;
        RValue_SetUndefined(&value);
        value.kind = VALUE_STRING;
        value.pStr = VM_Load<SharedString*>(sp);
        return VM_PushValue(frame, sp + size, value);
    }
    if (word & 0x300u) {
        RValue v;
        VM_EntryToValue(&v, from, sp);
        sp += size;
        if (v.kind == VALUE_UNSET) {
            VM_ThrowReferenceError(frame, "could not find lhs variable on conv");
            return sp;
        }
        if (word & 0x100u) {
            const bool b = VM_ToBoolean(&v);
            RValue_Release(&v);
            return VM_PushData<int32_t>(frame, sp, b ? 1 : 0);
        }
        RValue n;
        n.v64 = 0;
        n.flags = 0;
        n.kind = VALUE_UNSET;
        const int status = JS_ToNumber(&n, &v);
        RValue_Release(&v);
        if (status == 1) VM_ThrowTypeError(frame, "DoConv - could not convert expr to a number");
        if (status != 0) return sp;
        RValue out;
        RValue_SetReal(&out, n.val);
        return VM_PushValue(frame, sp, out);
    }

    Source s{from, 0, 0, 0, 0, nullptr, {}};
    switch (from) {
    case VMT_DOUBLE: s.d = VM_Load<double>(sp); break;
    case VMT_FLOAT: s.f = VM_Load<float>(sp); break;
    case VMT_INT:
    case VMT_BOOL: s.i = VM_Load<int32_t>(sp); break;
    case VMT_LONG: s.l = VM_Load<int64_t>(sp); break;
    case VMT_STRING: s.s = VM_Load<SharedString*>(sp); break;
    case VMT_VAR: {
        s.v = VM_LoadValue(sp);
        switch (s.v.kind) {
        case VALUE_REAL:
        case VALUE_BOOL: s.type = VMT_DOUBLE; s.d = s.v.val; break;
        case VALUE_STRING: s.type = VMT_STRING; s.s = s.v.pStr; break;
        case VALUE_INT32: s.type = VMT_INT; s.i = s.v.v32; break;
        case VALUE_INT64: s.type = VMT_LONG; s.l = s.v.v64; break;
        case VALUE_UNDEFINED:
        case VALUE_NULL: s.type = VMT_BOOL; s.i = s.v.v32; break;
        case VALUE_UNSET: VM_Report(frame, "DoConv :1: Could not find variable"); return sp;
        default:
            if (RValue_Kind(&s.v) == VALUE_ARRAY) VM_Report(frame, "DoConv :1: illegal array use");
            else if (RValue_Kind(&s.v) == VALUE_PTR) VM_Report(frame, "DoConv :1: illegal pointer use");
            else VM_Report(frame, "DoConv :1: Malformed variable");
            break;
        }
        break;
    }
    default: return sp;  // nothing to convert
    }
    if (to > VMT_STRING || (s.type == VMT_VAR && to == VMT_VAR)) {
        VM_Report(frame, "DoConv :: Execution Error");
        if (from == VMT_VAR) return sp;  // the value stays
        if (from == VMT_STRING && s.s) s.s->DecRef();
        return sp + size;
    }
    if (s.type == VMT_STRING && to == VMT_STRING) {
        if (from == VMT_VAR) sp = VM_PushString(frame, sp + 16, s.s);
        return sp;
    }
    sp += size;

    // The value of the source in each destination form.
    double d = 0;
    int64_t l = 0;
    bool b = false;
    SharedString* text = nullptr;
    RValue value;
    RValue_SetUndefined(&value);
    bool textTaken = false;
    switch (s.type) {
    case VMT_DOUBLE:
        d = s.d;
        l = VMOp_Trunc64(s.d);
        b = s.d > 0.5;
        if (to == VMT_STRING) text = NewText("%g", s.d);
        RValue_SetReal(&value, s.d);
        if (from == VMT_VAR && s.v.kind == VALUE_BOOL) value.kind = VALUE_BOOL;
        break;
    case VMT_FLOAT:
        d = s.f;
        l = VMOp_Trunc64(s.f);
        b = s.f > 0.5f;
        if (to == VMT_STRING) text = NewText("%g", double(s.f));
        RValue_SetReal(&value, s.f);
        break;
    case VMT_INT:
        d = s.i;
        l = s.i;
        b = s.i > 0;
        if (to == VMT_STRING) text = NewText("%d", s.i);
        RValue_SetReal(&value, s.i);
        break;
    case VMT_LONG:
        d = double(s.l);
        l = s.l;
        b = s.l > 0;
        if (to == VMT_STRING) text = NewText("%lld", (long long)s.l);
        value.kind = VALUE_INT64;
        value.v64 = s.l;
        break;
    case VMT_BOOL:
        b = s.i != 0;
        d = b ? 1 : 0;
        l = b ? 1 : 0;
        if (to == VMT_STRING) text = new SharedString(b ? "true" : "false");
        value.kind = VALUE_BOOL;
        value.val = d;
        break;
    case VMT_STRING: {
        // A string made a value keeps its text: its numbers are read only
        // for a numeric or boolean destination.
        if (to != VMT_VAR) {
            const char* t = s.s ? s.s->Text() : nullptr;
            d = LeadingDecimal(t);
            l = LeadingInteger(t);
            b = t && std::strcmp(t, "true") == 0;
        }
        value.kind = VALUE_STRING;
        value.pStr = s.s;
        textTaken = to == VMT_VAR;
        break;
    }
    default: {  // a value that stayed .v after its report
        if (to == VMT_STRING) {
            int32_t capacity = 0;
            char* start = nullptr;
            char* cursor = nullptr;
            RValue_AppendText(&cursor, &start, &capacity, &s.v);
            text = new SharedString(start ? start : "");
            if (start) MemoryManager_Free(start);
        }
        RValue_Release(&s.v);
        break;
    }
    }
    if (s.type == VMT_STRING && !textTaken && s.s) s.s->DecRef();
    else if (from == VMT_VAR && s.type != VMT_STRING && s.type != VMT_VAR) RValue_Release(&s.v);

    switch (to) {
    case VMT_DOUBLE: return VM_PushData(frame, sp, d);
    case VMT_FLOAT: return VM_PushData(frame, sp, s.type == VMT_FLOAT ? s.f : float(d));
    case VMT_INT:
        return VM_PushData(frame, sp, s.type == VMT_DOUBLE ? VMOp_Trunc32(d)
                                      : s.type == VMT_FLOAT ? VMOp_Trunc32(s.f) : int32_t(l));
    case VMT_LONG: return VM_PushData(frame, sp, l);
    case VMT_BOOL: return VM_PushData<int32_t>(frame, sp, b ? 1 : 0);
    case VMT_VAR: return VM_PushValue(frame, sp, value);
    case VMT_STRING: return VM_PushString(frame, sp, text);
    default: return sp;
    }
}

namespace {

// conv.i.v and conv.d.v in the plain mode: the number on top becomes a real
// value; a stack fault goes to the general handler, which reports it.
template <typename T> uint8_t* NumberToValue(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    if (VM_CanPop(frame, sp, sizeof(T)) && VM_IsPlainData(frame, sp, sizeof(T))) {
        RValue v;
        RValue_SetReal(&v, VM_Load<T>(sp));
        return VM_PushValue(frame, sp + sizeof(T), v);
    }
    return DoConv(word, sp, operand, frame);
}

} // namespace

// Both chosen at load: an integer or real constant pushed for a call's
// argument or a store, as compilers emit it.
VM_HANDLER(VM_ConvIntToValue) { return NumberToValue<int32_t>(word, sp, operand, frame); }
VM_HANDLER(VM_ConvRealToValue) { return NumberToValue<double>(word, sp, operand, frame); }

// conv.v.i in the plain mode (chosen at load): a real value truncates as
// the general handler truncates it; anything else goes to DoConv.
VM_HANDLER(VM_ConvRealValueToInt)
{
    if (VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp)) {
        const RValue v = VM_LoadValue(sp);
        // Reals in range truncate here; the rest go to the general
        // conversion (so this path calls nothing and needs no stack frame).
        if (v.kind == VALUE_REAL && v.val > -2147483649.0 && v.val < 2147483648.0)
            return VM_PushData<int32_t>(frame, sp + 16, int32_t(v.val));
    }
    return DoConv(word, sp, operand, frame);
}

// conv.v.b (chosen at load: `if (ds_map_exists(m, k))`): a real or a bool
// value is true above 0.5, as the general conversion reads it; the rest go
// to the general conversion.
VM_HANDLER(VM_ConvRealValueToBool)
{
    if (VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp)) {
        const RValue v = VM_LoadValue(sp);
        if (v.kind == VALUE_REAL || v.kind == VALUE_BOOL) return VM_PushData<int32_t>(frame, sp + 16, v.val > 0.5 ? 1 : 0);
    }
    return DoConv(word, sp, operand, frame);
}
