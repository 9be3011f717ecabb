// The global object's own properties (undefined, NaN, Infinity, isNaN,
// isFinite, parseInt, parseFloat, the URI functions) and the "br" object.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Code/Builtin_Table.h"
#include "Code/Code_Variable.h"
#include "Code/Constants.h"
#include "Code/JS_Number.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"

namespace {

void ReturnNumber(RValue* result, double d)
{
    RValue_Release(result);
    RValue_SetReal(result, std::isnan(d) ? JS_NaN() : d);
}

double NumberArgument(RValue* args, int32_t argc, int32_t i)
{
    RValue undefined, n;
    RValue_SetUndefined(&undefined);
    JS_SetUnset(&n);
    if (JS_ToNumber(&n, i < argc ? &args[i] : &undefined) != 0 || RValue_Kind(&n) != VALUE_REAL) return JS_NaN();
    return n.val;
}

// Skips the white space parseInt and parseFloat skip (UTF-8).
const char* SkipSpace(const char* p)
{
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') ++p;
        else if (c == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0) p += 2;
        else if (c == 0xE2 && static_cast<unsigned char>(p[1]) == 0x80 &&
                 (static_cast<unsigned char>(p[2]) == 0xA8 || static_cast<unsigned char>(p[2]) == 0xA9))
            p += 3;
        else return p;
    }
}

int DigitValue(char c, int radix)
{
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// The text of argument 0 for parseInt / parseFloat: 0 done.
int TextArgument(RValue* args, RValue* text, const char* failure)
{
    const int status = JS_ToString(text, &args[0]);
    if (status == 1) JS_ThrowTypeError(failure);
    return status;
}

JS_NATIVE(Global_IsNaN)
{
    RValue_Release(result);
    JS_SetBool(result, std::isnan(NumberArgument(args, argc, 0)));
}

JS_NATIVE(Global_IsFinite)
{
    RValue_Release(result);
    JS_SetBool(result, std::isfinite(NumberArgument(args, argc, 0)));
}

JS_NATIVE(Global_ParseInt)
{
    ReturnNumber(result, JS_NaN());
    if (argc < 1) return;
    RValue text;
    RValue_SetUndefined(&text);
    if (TextArgument(args, &text, "parseInt expects a string as the first argument") != 0) {
        RValue_Release(&text);
        return;
    }
    const char* p = SkipSpace(RValue_GetText(&text) ? RValue_GetText(&text) : "");
    int32_t sign = 1;
    if (*p == '-') sign = -1;
    if (*p == '-' || *p == '+') ++p;
    RValue radixValue;
    JS_SetUnset(&radixValue);
    int radix = 0;
    if (argc > 1 && JS_ToInt32(&radixValue, &args[1]) == 0) radix = int(radixValue.val);
    const bool hexPrefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (radix != 0) {
        if (radix < 2 || radix > 36) {
            RValue_Release(&text);
            return;
        }
        if (radix == 16 && hexPrefix) p += 2;
    } else {
        radix = hexPrefix ? 16 : 10;
        if (hexPrefix) p += 2;
    }
    if (DigitValue(*p, radix) < 0) {
        RValue_Release(&text);
        return;
    }
    uint32_t value = 0;
    for (int d; (d = DigitValue(*p, radix)) >= 0; ++p) value = value * uint32_t(radix) + uint32_t(d);
    ReturnNumber(result, double(int32_t(value * uint32_t(sign))));
    RValue_Release(&text);
}

JS_NATIVE(Global_ParseFloat)
{
    ReturnNumber(result, JS_NaN());
    if (argc < 1) return;
    RValue text;
    RValue_SetUndefined(&text);
    if (TextArgument(args, &text, "parseFloat expects a string as the first argument") != 0) {
        RValue_Release(&text);
        return;
    }
    const char* p = SkipSpace(RValue_GetText(&text) ? RValue_GetText(&text) : "");
    // Only the decimal form: optional sign, digits, fraction, exponent.
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    const bool lead = *q >= '0' && *q <= '9';
    while (*q >= '0' && *q <= '9') ++q;
    bool fraction = false;
    if (*q == '.') {
        ++q;
        fraction = *q >= '0' && *q <= '9';
        while (*q >= '0' && *q <= '9') ++q;
    }
    if (lead || fraction) {
        errno = 0;
        char* end = nullptr;
        const double d = std::strtod(p, &end);
        if (end != p && !(errno == ERANGE && std::isinf(d))) ReturnNumber(result, d);
    }
    RValue_Release(&text);
}

} // namespace

JS_NATIVE(JS_UnimplementedFunction)
{
    JS_ThrowReferenceError("unimplemented function");
}

namespace {

// The builtin of row i as the "br" object names it, or false.
bool BrEntry(int32_t i, const char** name, BuiltinHandler* handler, int32_t* arguments)
{
    uint8_t flag = 0;
    *name = nullptr;
    *handler = nullptr;
    *arguments = 0;
    Code_Function_GetInfo(i, name, handler, arguments, &flag);
    return *name && *handler && (*name)[0] != '@';
}

// Makes the "br" object's functions, one per builtin in table order, as
// they would have been made with the environment.
void FillBr(ZuObjectBase* br)
{
    const JS_State& state = JS_GetState();
    for (int32_t i = 0; i < state.brBuiltins; ++i) {
        const char* name;
        BuiltinHandler handler;
        int32_t arguments;
        if (!BrEntry(i, &name, &handler, &arguments) || size_t(i) >= state.brSlotCounts.size()) continue;
        CScriptRef* f = JS_CreateNativeFunction(handler, arguments, false);
        // Its slot count as the names known then gave it (it has no slot
        // array: the count bounds the ids a variable read finds on it).
        f->m_slotCount = f->m_capacity = state.brSlotCounts[size_t(i)];
        br->SetNamedObject(name, f, 1);
    }
}

// The "br" object holds a function per builtin. The builtins' names take
// their variable ids now, in table order, before the standard objects take
// theirs; the functions are made when something first looks at the object.
void MakeBr(ZuObjectBase* global)
{
    RValue v;
    ZuObjectBase* br = JS_NewPlainObject(&v);
    JS_State& state = JS_GetState();
    state.br = br;
    state.brBuiltins = Builtin_GetCount();
    state.brSlotCounts.assign(size_t(state.brBuiltins > 0 ? state.brBuiltins : 0), 0);
    Code_Variable_ReserveInstanceNames(state.brBuiltins + 1);
    for (int32_t i = 0; i < state.brBuiltins; ++i) {
        const char* name;
        BuiltinHandler handler;
        int32_t arguments;
        if (!BrEntry(i, &name, &handler, &arguments)) continue;
        // As each function was made here: the function (with the names
        // known so far), its "length", then its name on the object.
        state.brSlotCounts[size_t(i)] = Code_Variable_InstanceCount();
        Code_Variable_FindOrAdd(br, "length");
        Code_Variable_FindOrAdd(br, name);
    }
    ZuObjectBase_DeferFill(br, &FillBr);
    global->SetNamedObject("br", br, 1);
    global->m_scopeParent = br;
}

} // namespace

ZuObjectBase* JS_BrObject()
{
    return JS_GetState().br;
}

void JS_ForgetBrObject()
{
    JS_State& state = JS_GetState();
    if (g_Code.unfilledObject && g_Code.unfilledObject == state.br) ZuObjectBase_DeferFill(nullptr, nullptr);
    state.br = nullptr;
    state.brBuiltins = 0;
    state.brSlotCounts.clear();
}

void JS_InitGlobals(ZuObjectBase* global)
{
    global->m_className = "Object";
    global->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetDefaultHooks(global);
    RValue v;
    RValue_SetUndefined(&v);
    global->SetNamedValue("undefined", &v, 0);
    global->SetNamedReal("NaN", JS_NaN(), 0);
    global->SetNamedReal("Infinity", std::numeric_limits<double>::infinity(), 0);
    struct Function {
        const char* name;
        ScriptRefNative native;
    };
    const Function functions[] = {{"isNaN", &Global_IsNaN},
                                  {"isFinite", &Global_IsFinite},
                                  {"parseInt", &Global_ParseInt},
                                  {"parseFloat", &Global_ParseFloat},
                                  {"decodeURI", &JS_UnimplementedFunction},
                                  {"decodeURIComponent", &JS_UnimplementedFunction},
                                  {"encodeURI", &JS_UnimplementedFunction},
                                  {"encodeURIComponent", &JS_UnimplementedFunction}};
    for (const Function& f : functions) global->SetNamedObject(f.name, JS_CreateNativeFunction(f.native, 0, false), 6);
    MakeBr(global);
    global->SetNamedObject("global", global, 1);
}
