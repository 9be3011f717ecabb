// Math: the constants and functions of the Math object. Arguments are
// converted to numbers and read the way the runner reads number arguments,
// so NaN and the infinities count as 0.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/JS_Number.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_NumberObject.h"
#include "Javascript/JS_Property.h"

namespace {

// Every bit but the sign is set, the same pattern JS_InitNumber stores as Number.NaN; memcpy moves
// the bits across without breaking the aliasing rules.
double NaNValue()
{
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The old value is released first, because writing the number straight over it would lose a
// reference it may hold.
void SetReal(RValue* out, double d)
{
    RValue_Release(out);
    RValue_SetReal(out, d);
}

// Argument i as a number: false (TypeError thrown) when it cannot be
// converted.
bool Read(RValue* args, int32_t i, double* out)
{
    RValue n;
    JS_SetUnset(&n);
    const int status = JS_ToNumber(&n, &args[i]);
    if (status == 1) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    // Status 1 has already left with a TypeError; any other failure goes on as 0 and does not stop
    // the caller.
    if (status != 0) RValue_SetReal(&n, 0.0);
    *out = Arg_GetReal(&n, 0);
    return true;
}

// Shared body of the one-argument functions, with one instance per F. No argument gives NaN; when
// Read throws, result is left as it was.
template <double (*F)(double)>
void Unary(RValue* result, int32_t argc, RValue* args)
{
    if (argc < 1) return SetReal(result, NaNValue());
    double x = 0;
    if (!Read(args, 0, &x)) return;
    SetReal(result, F(x));
}

// Ties go to the even neighbour, as nearbyint does in the default rounding mode: 2.5 gives 2 and
// 3.5 gives 4.
double RoundHalfEven(double x)
{
    // The range test is negated so that NaN fails it too; the int32 cast below is undefined for
    // anything outside the range.
    if (!(x >= -2147483648.0 && x <= 2147483647.0)) return -2147483648.0;
    return double(int32_t(std::nearbyint(x)));
}

bool IsOddInteger(double y)
{
    if (!(y >= -2147483648.0 && y <= 2147483647.0)) return false;
    const int32_t i = int32_t(y);
    // 3.0 passes, 3.5 is cut to 3 and no longer equals y, and -3 still has its low bit set.
    return double(i) == y && (i & 1);
}

double Power(double x, double y)
{
    // Tested before the base, so 0 to the power 0 is 1.
    if (y == 0) return 1;
    if (x == 0 && !std::signbit(x)) return y > 0 ? 0.0 : HUGE_VAL;
    // Only negative zero gets this far, and the parity of y picks the sign: -0 to the 3 is -0, to
    // the 2 is 0, to the -3 is negative infinity.
    if (x == 0) {
        if (y < 0) return IsOddInteger(y) ? -HUGE_VAL : HUGE_VAL;
        return IsOddInteger(y) ? -0.0 : 0.0;
    }
    if (x > 0) return std::pow(x, y);
    // A negative base needs a whole exponent in int32 range: -2 to the 3 is -8, while -8 to the
    // 0.5 is NaN.
    const bool wholeInt32 = y >= -2147483648.0 && y <= 2147483647.0 && double(int32_t(y)) == y;
    return wholeInt32 ? std::pow(x, y) : NaNValue();
}

#define MATH_UNARY(name, f)                                                                                  \
    JS_NATIVE(Math_##name)                                                                                    \
    {                                                                                                         \
        Unary<f>(result, argc, args);                                                                         \
    }

double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

MATH_UNARY(abs, Abs)
MATH_UNARY(acos, Acos)
MATH_UNARY(asin, Asin)
MATH_UNARY(atan, Atan)
MATH_UNARY(ceil, Ceil)
MATH_UNARY(cos, Cos)
MATH_UNARY(exp, Exp)
MATH_UNARY(floor, Floor)
MATH_UNARY(log, Log)
MATH_UNARY(round, RoundHalfEven)
MATH_UNARY(sin, Sin)
MATH_UNARY(sqrt, Sqrt)
MATH_UNARY(tan, Tan)

JS_NATIVE(Math_atan2)
{
    if (argc < 2) return SetReal(result, NaNValue());
    double y = 0, x = 0;
    if (!Read(args, 0, &y) || !Read(args, 1, &x)) return;
    SetReal(result, std::atan2(y, x));
}

JS_NATIVE(Math_pow)
{
    if (argc < 2) return SetReal(result, NaNValue());
    double x = 0, y = 0;
    // The exponent is converted first, so when both arguments would fail, its TypeError is the one
    // thrown and the base is not read.
    if (!Read(args, 1, &y) || !Read(args, 0, &x)) return;
    SetReal(result, Power(x, y));
}

template <bool Max>
void Extreme(RValue* result, int32_t argc, RValue* args)
{
    // Starting from the opposite infinity lets the first argument win and makes max of no
    // arguments negative infinity. For 3, 7, 5 best goes to 3, then 7, and stays there.
    double best = Max ? -HUGE_VAL : HUGE_VAL;
    for (int32_t i = 0; i < argc; ++i) {
        double x = 0;
        if (!Read(args, i, &x)) return;
        if (Max ? x > best : x < best) best = x;
    }
    SetReal(result, best);
}

JS_NATIVE(Math_max)
{
    Extreme<true>(result, argc, args);
}

JS_NATIVE(Math_min)
{
    Extreme<false>(result, argc, args);
}

JS_NATIVE(Math_random)
{
    uint32_t& state = JS_GetState().randomState;
    // A linear congruential step that wraps modulo 2^32. Bits 16 to 30 give 0 to 32767, so the
    // result runs from 0 to 1 with both ends possible. From the seed set in JS_InitMath the first
    // draw is 15734 / 32767, about 0.48.
    state = state * 214013u + 2531011u;
    SetReal(result, double((state >> 16) & 0x7FFFu) / 32767.0);
}

} // namespace

void JS_InitMath(ZuObjectBase* global)
{
    // The seed is the same each time, so scripts get the same sequence again after every call of
    // this function.
    JS_GetState().randomState = 2101988u;
    RValue v;
    // The new object takes its prototype from JS_Proto().object, so JS_InitObject has to run
    // before this.
    ZuObjectBase* math = JS_NewPlainObject(&v);
    math->m_className = "Math";
    auto bits = [](uint64_t b) {
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    };
    const struct {
        const char* name;
        uint64_t bits;
    } constants[] = {{"E", 0x4005BF0A8B145769ull},     {"LN10", 0x40026BB1BBB55516ull},
                     {"LN2", 0x3FE62E42FEFA39EFull},   {"LOG2E", 0x3FF71547652B82FEull},
                     {"LOG10E", 0x3FDBCB7B1526E50Eull}, {"PI", 0x400921FB54442D18ull},
                     {"SQRT1_2", 0x3FE6A09E667F3BCDull}, {"SQRT2", 0x3FF6A09E667F3BCDull}};
    for (const auto& c : constants) math->SetNamedReal(c.name, bits(c.bits), 0);
    const struct {
        const char* name;
        ScriptRefNative native;
    } methods[] = {{"abs", &Math_abs},     {"acos", &Math_acos},   {"asin", &Math_asin},     {"atan", &Math_atan},
                   {"atan2", &Math_atan2}, {"ceil", &Math_ceil},   {"cos", &Math_cos},       {"exp", &Math_exp},
                   {"floor", &Math_floor}, {"log", &Math_log},     {"max", &Math_max},       {"min", &Math_min},
                   {"pow", &Math_pow},     {"random", &Math_random}, {"round", &Math_round}, {"sin", &Math_sin},
                   {"sqrt", &Math_sqrt},   {"tan", &Math_tan}};
    for (const auto& m : methods) math->SetNamedObject(m.name, JS_CreateNativeFunction(m.native, 0, false), 0);
    global->SetNamedObject("Math", math, 0);
}
