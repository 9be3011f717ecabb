// Number: the wrapper objects of numbers, the constructor's constants and
// the text forms of Number.prototype (any radix, fixed, exponential,
// precision).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Code/JS_Equality.h"
#include "Code/JS_Number.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_NumberObject.h"
#include "Javascript/JS_Property.h"

namespace {

// A digit's value is its index, up to 35 for z, the last digit of radix 36.
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// The largest double has 1,024 binary digits, which leaves room for a sign, the point, fraction
// digits and the terminator.
constexpr int kRadixBuffer = 1280;

bool IsNumberObject(const ZuObjectBase* o)
{
    // The test goes by class name, so Number.prototype itself passes too: JS_InitNumber gives it
    // this class and a stored 0.
    return o && o->m_className && !std::strcmp(o->m_className, "Number");
}

// "[[PrimitiveValue]]" of this as a number (NaN when it has none).
double PrimitiveOf(CInstance* self)
{
    ZuObjectBase* o = JS_This(self);
    if (!o) return JS_NaN();
    RValue v;
    JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    const double d = JS_IsNumberKind(RValue_Kind(&v)) ? JS_NumberOf(&v) : JS_NaN();
    RValue_Release(&v);
    return d;
}

void SetText(RValue* out, const char* text)
{
    // The text must not lie inside out's own string, which this release may free; the callers pass
    // local buffers or a literal.
    RValue_Release(out);
    RValue_SetUndefined(out);
    RValue_InitString(out, text);
}

void SetNumberText(RValue* out, double d)
{
    char text[64];
    JS_NumberText(d, text, sizeof text);
    SetText(out, text);
}

// An integer argument as JS_ToInteger reads it; fallback when absent or
// undefined.
double IntegerArgument(int32_t argc, RValue* args, double fallback)
{
    if (argc < 1 || RValue_Kind(&args[0]) == VALUE_UNDEFINED) return fallback;
    return JS_ToInteger(&args[0]);
}

} // namespace

void Number_IntegerDigits(double x, int radix, char* out)
{
    char scratch[kRadixBuffer];
    int n = 0;
    // Testing at the end makes 0 come out as "0". Digits arrive lowest first and are turned round
    // below: 10 in radix 2 yields 0, 1, 0, 1 and is written as "1010".
    do {
        scratch[n++] = kDigits[int(std::fmod(x, radix))];
        x = std::floor(x / radix);
    } while (x != 0 && n < kRadixBuffer - 1);
    for (int i = 0; i < n; ++i) out[i] = scratch[n - 1 - i];
    out[n] = '\0';
}

void Number_FractionDigits(double f, int radix, char* out, int room)
{
    // A fraction that never runs out in the radix (0.5 in radix 3) stops
    // where the room does.
    int n = 0;
    // Each multiplication moves the next digit in front of the point: 0.625 in radix 2 becomes
    // 1.25, then 0.5, then 1.0, which gives "101". One byte is kept for the terminator, so room
    // must be at least 1.
    while (f > 0 && n < room - 1) {
        double d = 0;
        f = std::modf(f * radix, &d);
        out[n++] = kDigits[int(d)];
    }
    out[n] = '\0';
}

JS_NATIVE(Number_Call)
{
    RValue_Release(result);
    // 0 is in place before any conversion, so it is the answer for no argument and what stays
    // behind after a failed one.
    RValue_SetReal(result, 0.0);
    if (argc < 1) return;
    RValue n;
    JS_SetUnset(&n);
    const int status = JS_ToNumber(&n, &args[0]);
    if (status == 1) JS_ThrowTypeError("Could not convert to a number");
    if (status != 0) return;
    RValue_SetReal(result, n.val);
}

JS_NATIVE(JS_NewNumberObject)
{
    RValue n;
    RValue_SetReal(&n, 0.0);
    if (argc > 0) {
        RValue converted;
        JS_SetUnset(&converted);
        // A failed conversion raises nothing here; the wrapper is still made and holds 0.
        if (JS_ToNumber(&converted, &args[0]) == 0) n.val = converted.val;
    }
    // While no Number prototype is set, wrappers fall back on Object.prototype.
    JS_NewWrapper(result, "Number", JS_Proto().number ? JS_Proto().number : JS_Proto().object, &n);
}

JS_NATIVE(Number_toString)
{
    if (!IsNumberObject(JS_This(self))) {
        JS_ThrowTypeError("Cannot use Number.prototype.toString on an object which is not of type Number.");
        return;
    }
    const double x = PrimitiveOf(self);
    int32_t radix = 10;
    if (argc == 1 && RValue_Kind(&args[0]) != VALUE_UNDEFINED) {
        const double r = JS_ToInteger(&args[0]);
        // Infinities and values outside int32, whose cast would be undefined, become INT32_MIN,
        // which the radix test below rejects.
        radix = std::isfinite(r) && r >= -2147483648.0 && r <= 2147483647.0 ? int32_t(r) : INT32_MIN;
    }
    if (radix == 10) {
        SetNumberText(result, x);
        return;
    }
    // One unsigned comparison covers both ends: radix 36 gives 34 and passes, 37 gives 35, and 1
    // wraps round to 4294967295.
    if (uint32_t(radix) - 2u > 34u) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    // This comes after the radix test, so NaN with radix 1 still throws.
    if (!std::isfinite(x)) {
        SetNumberText(result, x);
        return;
    }
    char buffer[kRadixBuffer] = {};
    int n = 0;
    double whole = 0;
    double fraction = std::modf(x, &whole);
    // modf gives both parts the sign of x, while the digit writers need them positive. -10.5 in
    // radix 2 is put together from "-", "1010" and ".1". Negative zero is not below 0 and gets no
    // sign.
    if (x < 0) {
        buffer[n++] = '-';
        whole = -whole;
        fraction = -fraction;
    }
    if (whole == 0) buffer[n++] = '0';
    else Number_IntegerDigits(whole, radix, buffer + n);
    // The digit writer returns no length and the '0' branch writes no terminator; the zeroed
    // buffer makes strlen right for both.
    n = int(std::strlen(buffer));
    if (fraction != 0 && n < kRadixBuffer - 2) {
        buffer[n++] = '.';
        Number_FractionDigits(fraction, radix, buffer + n, kRadixBuffer - n);
    }
    SetText(result, buffer);
}

JS_NATIVE(Number_toLocaleString)
{
    if (!IsNumberObject(JS_This(self))) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    SetNumberText(result, PrimitiveOf(self));
}

JS_NATIVE(Number_valueOf)
{
    if (!IsNumberObject(JS_This(self))) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    RValue_Release(result);
    RValue_SetReal(result, PrimitiveOf(self));
}

JS_NATIVE(Number_toFixed)
{
    const double digits = argc > 0 ? JS_ToInteger(&args[0]) : 0;
    if (!(digits >= 0 && digits <= 20)) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    // A this object with no stored number is not refused: PrimitiveOf gives NaN and the text is
    // "NaN".
    const double x = PrimitiveOf(self);
    if (std::isnan(x)) return SetText(result, "NaN");
    // This also takes the infinities. Below the limit there are at most 21 whole digits, so the
    // text fits even with 20 decimals.
    if (std::fabs(x) >= 1e21) return SetNumberText(result, x);
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", int(digits), x);
    SetText(result, text);
}

JS_NATIVE(Number_toExponential)
{
    const double digits = IntegerArgument(argc, args, 5);
    if (!(digits >= 0 && digits <= 20)) {
        JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    const double x = PrimitiveOf(self);
    if (!std::isfinite(x)) return SetNumberText(result, x);
    char text[256];
    std::snprintf(text, sizeof text, "%.*e", int(digits), x);
    SetText(result, text);
}

JS_NATIVE(Number_toPrecision)
{
    const double x = PrimitiveOf(self);
    // An absent precision returns before the range test, but that test comes before the one for
    // infinite values, so a bad precision throws even for NaN.
    if (argc < 1 || RValue_Kind(&args[0]) == VALUE_UNDEFINED) return SetNumberText(result, x);
    const double p = JS_ToInteger(&args[0]);
    if (!(p >= 1 && p <= 20)) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    if (!std::isfinite(x)) return SetNumberText(result, x);
    char text[400];
    std::snprintf(text, sizeof text, "%.*g", int(p), x);
    const int length = int(std::strlen(text));
    // The g format drops trailing zeros: 42 with precision 5 prints as "42", length 2, and is
    // printed again with 3 decimals as "42.000".
    if (p > length && !std::strchr(text, '.')) std::snprintf(text, sizeof text, "%.*f", int(p) - length, x);
    SetText(result, text);
}

void JS_InitNumber(ZuObjectBase* global)
{
    RValue v;
    ZuObjectBase* prototype = JS_NewPlainObject(&v);
    prototype->m_className = "Number";
    // From here on JS_NewNumberObject gives this prototype to the wrappers it makes.
    JS_Proto().number = prototype;
    struct Method {
        const char* name;
        ScriptRefNative native;
        int32_t length;
    };
    const Method methods[] = {{"toString", &Number_toString, 0},       {"toLocaleString", &Number_toLocaleString, 0},
                              {"valueOf", &Number_valueOf, 0},         {"toFixed", &Number_toFixed, 1},
                              {"toExponential", &Number_toExponential, 1}, {"toPrecision", &Number_toPrecision, 1}};
    for (const Method& m : methods) prototype->SetNamedObject(m.name, JS_CreateNativeFunction(m.native, m.length, false), 6);
    prototype->SetNamedReal("[[PrimitiveValue]]", 0.0, 0);
    // A plain call runs Number_Call and gives a number; construction runs JS_NewNumberObject and
    // gives a wrapper object.
    CScriptRef* constructor = JS_CreateConstructor(&Number_Call, 0, &JS_NewNumberObject);
    prototype->SetNamedObject("constructor", constructor, 0);
    auto bits = [](uint64_t b) {
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    };
    constructor->SetNamedReal("MAX_VALUE", bits(0x7FEFFFFFFFFFFFFFull), 0);
    // Only the lowest bit is set, which is the smallest positive subnormal double.
    constructor->SetNamedReal("MIN_VALUE", bits(0x0000000000000001ull), 0);
    constructor->SetNamedReal("NaN", bits(0x7FFFFFFFFFFFFFFFull), 0);
    constructor->SetNamedReal("NEGATIVE_INFINITY", bits(0xFFF0000000000000ull), 0);
    constructor->SetNamedReal("POSITIVE_INFINITY", bits(0x7FF0000000000000ull), 0);
    JS_SetInternalSlot(constructor, 0, prototype, 6);
    global->SetNamedObject("Number", constructor, 0);
}
