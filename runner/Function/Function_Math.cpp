#include "Function/Function_Math.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/MathEpsilon.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Array.h"
#include "Function/Function_Geometry.h"
#include "Function/Function_Groups.h"
#include "Function/Function_String.h"
#include "Function/Function_Types.h"
#include "Host/Host_Clock.h"
#include "Support/Random.h"
#include "Support/Random_Int64.h"

namespace {

constexpr float kSnapThreshold = 0.00001f;

void SetReal(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// The radian argument of the degree forms, rounded to single precision.
float DegreesToRadiansSingle(float degrees)
{
    return float(double(degrees) * MATH_PI_SINGLE / 180.0);
}

// The angle of an arc function in degrees, each step rounded to single precision.
double RadiansToDegreesSnapped(double radians)
{
    const float r = float(radians);
    return Math_SnapSingle(float(double(r) * 180.0 / MATH_PI_SINGLE));
}

// The argument of arcsin and arccos after narrowing; false (reported) outside -1..1.
bool ArcArgument(const RValue* args, const char* message, float* x)
{
    *x = Arg_GetFloat(args, 0);
    if (*x >= -1.0f && *x <= 1.0f) return true;
    Error_ReportRuntime(message, false);
    return false;
}

// min and max: the result is a copy of the argument whose number wins; ties
// keep the earlier argument and NaN never wins nor loses.
void PickExtreme(RValue* result, int32_t count, const RValue* const* args, bool wantMax)
{
    RValue_Release(result);
    if (count <= 0) {
        SetReal(result, 0.0);
        return;
    }
    int32_t picked = 0;
    double best = Arg_GetReal(args[0], 0);
    for (int32_t i = 1; i < count; ++i) {
        const double c = Arg_GetReal(args[i], 0);
        if (wantMax ? c > best : c < best) {
            best = c;
            picked = i;
        }
    }
    RValue_Copy(result, args[picked]);
}

void PickRandom(RValue* result, int32_t count, const RValue* const* args)
{
    RValue_Release(result);
    if (count <= 0) {
        SetReal(result, 0.0);
        return;
    }
    // The float step can round a large draw up to count: keep it in range.
    int64_t k = int64_t(std::floor(float(Random_Int(count))));
    if (k > count - 1) k = count - 1;
    if (k < 0) k = 0;
    RValue_Copy(result, args[k]);
}

std::vector<const RValue*> PointersTo(int32_t argc, const RValue* args)
{
    std::vector<const RValue*> p;
    for (int32_t i = 0; i < argc; ++i) p.push_back(&args[i]);
    return p;
}

// A merge sort: any comparison, even one that NaN makes inconsistent, gives
// some order without reading outside the block.
void SortReals(double* values, double* scratch, size_t count)
{
    if (count < 2) return;
    const size_t half = count / 2;
    SortReals(values, scratch, half);
    SortReals(values + half, scratch, count - half);
    size_t i = 0, j = half, k = 0;
    while (i < half && j < count)
        scratch[k++] = Math_CompareReals(values[j], values[i]) < 0 ? values[j++] : values[i++];
    while (i < half) scratch[k++] = values[i++];
    while (j < count) scratch[k++] = values[j++];
    std::memcpy(values, scratch, count * sizeof(double));
}

int32_t RoundToInt32(double x)
{
    // The processor's conversion: ties to even, out of range or NaN gives
    // the most negative integer.
    const double n = std::nearbyint(x);
    if (!(n >= -2147483648.0 && n <= 2147483647.0)) return INT32_MIN;
    return int32_t(n);
}

int64_t IRandomRange64(int64_t a, int64_t b)
{
    const int64_t lower = a >= b ? b : a;
    const int64_t upper = a >= b ? a : b;
    const int64_t modulus = int64_t(uint64_t(upper) - uint64_t(lower) + 1);
    return int64_t(uint64_t(lower) + uint64_t(Random_Int64(modulus)));
}

} // namespace

double DegToRad(double x)
{
    return x * MATH_PI_SINGLE / 180.0;
}

int Math_CompareReals(double a, double b)
{
    const double d = a - b;
    if (d == 0.0) return 0;
    if (d < 0.0) return -1;
    return 1;
}

double Math_SnapSingle(double value)
{
    const float f = float(value);
    if (std::fabs(f) < kSnapThreshold) return 0.0;
    return double(f);
}

double random_direct(double x)
{
    return Random_Real(1.0) * x;
}

double random_range_direct(double a, double b)
{
    // Equal or unordered ends take b as the lower end.
    const double lower = a < b ? a : b;
    const double upper = a < b ? b : a;
    return lower + Random_Real(1.0) * (upper - lower);
}

int32_t irandom_range_direct(int32_t a, int32_t b)
{
    const int32_t lower = a < b ? a : b;
    const int32_t upper = a < b ? b : a;
    const int32_t modulus = int32_t(uint32_t(upper) - uint32_t(lower) + 1u);
    return int32_t(uint32_t(lower) + uint32_t(Random_Int64(modulus)));
}

double abs_direct(double x)
{
    return std::fabs(x);
}

double sign_direct(double x)
{
    if (x > 0.0) return 1.0;
    if (x == 0.0) return 0.0;
    return -1.0;
}

double cos_direct(double x)
{
    const double c = std::cos(x);
    return std::fabs(c) < double(kSnapThreshold) ? 0.0 : c;
}

RValue* min_direct(RValue* result, int32_t count, RValue** args)
{
    PickExtreme(result, count, args, false);
    return result;
}

RValue* max_direct(RValue* result, int32_t count, RValue** args)
{
    PickExtreme(result, count, args, true);
    return result;
}

RValue* choose_direct(RValue* result, int32_t count, RValue** args)
{
    PickRandom(result, count, args);
    return result;
}

FUNCTION_BUILTIN(F_Random)
{
    SetReal(result, random_direct(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_RandomRange)
{
    const double a = Arg_GetReal(args, 0);
    const double b = Arg_GetReal(args, 1);
    SetReal(result, random_range_direct(a, b));
}

FUNCTION_BUILTIN(F_IRandom)
{
    const int64_t n = Arg_GetInt64(args, 0);
    const int64_t modulus = n >= 0 ? int64_t(uint64_t(n) + 1) : int64_t(uint64_t(n) - 1);
    SetReal(result, double(Random_Int64(modulus)));
}

FUNCTION_BUILTIN(F_IRandomRange)
{
    const int64_t a = Arg_GetInt64(args, 0);
    const int64_t b = Arg_GetInt64(args, 1);
    SetReal(result, double(IRandomRange64(a, b)));
}

FUNCTION_BUILTIN(F_RandomUseOldVersion)
{
    Random_SetOldVersion(Arg_GetInt32(args, 0) > 0);
    SetReal(result, 0.0);
}

FUNCTION_BUILTIN(F_RandomSetSeed)
{
    Random_Seed(Arg_GetUInt32(args, 0));
    SetReal(result, 0.0);
}

FUNCTION_BUILTIN(F_RandomGetSeed)
{
    SetReal(result, double(Random_GetSeed()));
}

FUNCTION_BUILTIN(F_Randomize)
{
    // The raw clock: the time since the clock started plus its start reading.
    const uint64_t t = uint64_t(Host_ClockMicroseconds());
    const uint32_t lo = uint32_t(t);
    const uint32_t hi = uint32_t(t >> 32);
    const uint32_t seed = (hi + lo) ^ ((lo >> 16) & 0xFFFFu) ^ (lo << 16);
    SetReal(result, double(Random_Seed(seed)));
}

FUNCTION_BUILTIN(F_Abs)
{
    SetReal(result, std::fabs(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Round)
{
    SetReal(result, double(RoundToInt32(Arg_GetReal(args, 0))));
}

FUNCTION_BUILTIN(F_Floor)
{
    SetReal(result, std::floor(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Ceil)
{
    SetReal(result, std::ceil(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Sign)
{
    SetReal(result, sign_direct(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Frac)
{
    const double x = Arg_GetReal(args, 0);
    SetReal(result, x - std::trunc(x));
}

FUNCTION_BUILTIN(F_Sqrt)
{
    const double x = Arg_GetReal(args, 0);
    if (!(x >= 0.0)) {
        Error_ReportRuntime("Cannot apply sqrt to negative number.", false);
        SetReal(result, 0.0);
        return;
    }
    SetReal(result, std::sqrt(x));
}

FUNCTION_BUILTIN(F_Sqr)
{
    const double x = Arg_GetReal(args, 0);
    SetReal(result, x * x);
}

FUNCTION_BUILTIN(F_Exp)
{
    SetReal(result, std::exp(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Ln)
{
    SetReal(result, std::log(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Log2)
{
    SetReal(result, std::log(Arg_GetReal(args, 0)) / std::log(2.0));
}

FUNCTION_BUILTIN(F_Log10)
{
    SetReal(result, std::log10(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_Sin)
{
    SetReal(result, Math_SnapSingle(std::sin(double(Arg_GetFloat(args, 0)))));
}

FUNCTION_BUILTIN(F_Cos)
{
    SetReal(result, Math_SnapSingle(std::cos(double(Arg_GetFloat(args, 0)))));
}

FUNCTION_BUILTIN(F_Tan)
{
    SetReal(result, Math_SnapSingle(std::tan(double(Arg_GetFloat(args, 0)))));
}

FUNCTION_BUILTIN(F_ArcSin)
{
    float x;
    SetReal(result, ArcArgument(args, "Error in function arcsin().", &x) ? Math_SnapSingle(std::asin(double(x))) : 0.0);
}

FUNCTION_BUILTIN(F_ArcCos)
{
    float x;
    SetReal(result, ArcArgument(args, "Error in function arccos().", &x) ? Math_SnapSingle(std::acos(double(x))) : 0.0);
}

FUNCTION_BUILTIN(F_ArcTan)
{
    SetReal(result, Math_SnapSingle(std::atan(double(Arg_GetFloat(args, 0)))));
}

FUNCTION_BUILTIN(F_ArcTan2)
{
    const float y = Arg_GetFloat(args, 0);
    const float x = Arg_GetFloat(args, 1);
    SetReal(result, Math_SnapSingle(std::atan2(double(y), double(x))));
}

FUNCTION_BUILTIN(F_DSin)
{
    SetReal(result, Math_SnapSingle(std::sin(double(DegreesToRadiansSingle(Arg_GetFloat(args, 0))))));
}

FUNCTION_BUILTIN(F_DCos)
{
    SetReal(result, Math_SnapSingle(std::cos(double(DegreesToRadiansSingle(Arg_GetFloat(args, 0))))));
}

FUNCTION_BUILTIN(F_DTan)
{
    SetReal(result, Math_SnapSingle(std::tan(double(DegreesToRadiansSingle(Arg_GetFloat(args, 0))))));
}

FUNCTION_BUILTIN(F_DArcSin)
{
    float x;
    SetReal(result, ArcArgument(args, "Error in function arcsin().", &x) ? RadiansToDegreesSnapped(std::asin(double(x))) : 0.0);
}

FUNCTION_BUILTIN(F_DArcCos)
{
    float x;
    SetReal(result, ArcArgument(args, "Error in function arccos().", &x) ? RadiansToDegreesSnapped(std::acos(double(x))) : 0.0);
}

FUNCTION_BUILTIN(F_DArcTan)
{
    SetReal(result, RadiansToDegreesSnapped(std::atan(double(Arg_GetFloat(args, 0)))));
}

FUNCTION_BUILTIN(F_DArcTan2)
{
    const float y = Arg_GetFloat(args, 0);
    const float x = Arg_GetFloat(args, 1);
    SetReal(result, RadiansToDegreesSnapped(std::atan2(double(y), double(x))));
}

FUNCTION_BUILTIN(F_DegToRad)
{
    SetReal(result, DegToRad(Arg_GetReal(args, 0)));
}

FUNCTION_BUILTIN(F_RadToDeg)
{
    SetReal(result, Arg_GetReal(args, 0) * 180.0 / MATH_PI_SINGLE);
}

FUNCTION_BUILTIN(F_Power)
{
    const double x = Arg_GetReal(args, 0);
    const double n = Arg_GetReal(args, 1);
    SetReal(result, std::pow(x, n));
}

FUNCTION_BUILTIN(F_LogN)
{
    const double n = Arg_GetReal(args, 0);
    const double x = Arg_GetReal(args, 1);
    SetReal(result, std::log(x) / std::log(n));
}

FUNCTION_BUILTIN(F_Min)
{
    const auto p = PointersTo(argc, args);
    PickExtreme(result, argc, p.data(), false);
}

FUNCTION_BUILTIN(F_Max)
{
    const auto p = PointersTo(argc, args);
    PickExtreme(result, argc, p.data(), true);
}

FUNCTION_BUILTIN(F_Mean)
{
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < argc; ++i) sum += Arg_GetReal(args, i);
    SetReal(result, sum / argc);
}

FUNCTION_BUILTIN(F_Median)
{
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    std::vector<double> values(static_cast<size_t>(argc)), scratch(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) values[size_t(i)] = Arg_GetReal(args, i);
    SortReals(values.data(), scratch.data(), values.size());
    SetReal(result, values[size_t(argc / 2)]);
}

FUNCTION_BUILTIN(F_Choose)
{
    const auto p = PointersTo(argc, args);
    PickRandom(result, argc, p.data());
}

FUNCTION_BUILTIN(F_Clamp)
{
    const double v = Arg_GetReal(args, 0);
    const double lo = Arg_GetReal(args, 1);
    const double hi = Arg_GetReal(args, 2);
    const double m = lo > v ? lo : v;
    SetReal(result, m > hi ? hi : m);
}

FUNCTION_BUILTIN(F_Lerp)
{
    const double a = Arg_GetReal(args, 0);
    const double b = Arg_GetReal(args, 1);
    const double t = Arg_GetReal(args, 2);
    const double d = b - a;
    SetReal(result, a + t * d);
}

FUNCTION_BUILTIN(F_MathSetEpsilon)
{
    Result_SetUndefined(result);
    const double e = Arg_GetReal(args, 0);
    if (!(e >= 0.0 && e < 1.0)) return;
    Math_SetEpsilon(e == 0.0 ? 0.00000000001 : e);
}

FUNCTION_BUILTIN(F_MathGetEpsilon)
{
    SetReal(result, g_MathEpsilon);
}

void Function_Math_Register()
{
    Builtin_Register("is_bool", &F_IsBool, 1, 0);
    Builtin_Register("is_real", &F_IsReal, 1, 0);
    Builtin_Register("is_string", &F_IsString, 1, 0);
    Builtin_Register("is_array", &F_IsArray, 1, 0);
    Builtin_Register("is_undefined", &F_IsUndefined, 1, 0);
    Builtin_Register("is_int32", &F_IsInt32, 1, 0);
    Builtin_Register("is_int64", &F_IsInt64, 1, 0);
    Builtin_Register("is_ptr", &F_IsPtr, 1, 0);
    Builtin_Register("is_vec3", &F_IsVec3, 1, 0);
    Builtin_Register("is_vec4", &F_IsVec4, 1, 0);
    Builtin_Register("is_matrix", &F_IsMatrix, 1, 0);
    Builtin_Register("typeof", &F_TypeOf, 1, 0);
    Builtin_Register("array_length_1d", &F_ArrayLength1D, 1, 0);
    Builtin_Register("array_length_2d", &F_ArrayLength2D, 2, 0);
    Builtin_Register("array_height_2d", &F_ArrayHeight2D, 1, 0);
    Builtin_Register("array_get", &F_ArrayGet, 2, 0);
    Builtin_Register("array_set", &F_ArraySet, 3, 0);
    Builtin_Register("array_set_pre", &F_ArraySetPre, 3, 0);
    Builtin_Register("array_set_post", &F_ArraySetPost, 3, 0);
    Builtin_Register("array_get_2D", &F_ArrayGet2D, 3, 0);
    Builtin_Register("array_set_2D", &F_ArraySet2D, 4, 0);
    Builtin_Register("array_set_2D_pre", &F_ArraySet2DPre, 4, 0);
    Builtin_Register("array_set_2D_post", &F_ArraySet2DPost, 4, 0);
    Builtin_Register("array_equals", &F_ArrayEquals, 2, 0);
    Builtin_Register("array_create", &F_ArrayCreate, -1, 0);
    Builtin_Register("array_copy", &F_ArrayCopy, 5, 0);

    Builtin_Register("random", &F_Random, 1, 0);
    Builtin_Register("random_range", &F_RandomRange, 2, 0);
    Builtin_Register("irandom", &F_IRandom, 1, 0);
    Builtin_Register("irandom_range", &F_IRandomRange, 2, 0);
    Builtin_Register("random_use_old_version", &F_RandomUseOldVersion, 1, 0);
    Builtin_Register("random_set_seed", &F_RandomSetSeed, 1, 0);
    Builtin_Register("random_get_seed", &F_RandomGetSeed, 0, 0);
    Builtin_Register("randomize", &F_Randomize, 0, 0);
    Builtin_Register("randomise", &F_Randomize, 0, 0);
    Builtin_Register("abs", &F_Abs, 1, 0);
    Builtin_Register("round", &F_Round, 1, 0);
    Builtin_Register("floor", &F_Floor, 1, 0);
    Builtin_Register("ceil", &F_Ceil, 1, 0);
    Builtin_Register("sign", &F_Sign, 1, 0);
    Builtin_Register("frac", &F_Frac, 1, 0);
    Builtin_Register("sqrt", &F_Sqrt, 1, 0);
    Builtin_Register("sqr", &F_Sqr, 1, 0);
    Builtin_Register("exp", &F_Exp, 1, 0);
    Builtin_Register("ln", &F_Ln, 1, 0);
    Builtin_Register("log2", &F_Log2, 1, 0);
    Builtin_Register("log10", &F_Log10, 1, 0);
    Builtin_Register("sin", &F_Sin, 1, 0);
    Builtin_Register("cos", &F_Cos, 1, 0);
    Builtin_Register("tan", &F_Tan, 1, 0);
    Builtin_Register("arcsin", &F_ArcSin, 1, 0);
    Builtin_Register("arccos", &F_ArcCos, 1, 0);
    Builtin_Register("arctan", &F_ArcTan, 1, 0);
    Builtin_Register("arctan2", &F_ArcTan2, 2, 0);
    Builtin_Register("dsin", &F_DSin, 1, 0);
    Builtin_Register("dcos", &F_DCos, 1, 0);
    Builtin_Register("dtan", &F_DTan, 1, 0);
    Builtin_Register("darcsin", &F_DArcSin, 1, 0);
    Builtin_Register("darccos", &F_DArcCos, 1, 0);
    Builtin_Register("darctan", &F_DArcTan, 1, 0);
    Builtin_Register("darctan2", &F_DArcTan2, 2, 0);
    Builtin_Register("degtorad", &F_DegToRad, 1, 0);
    Builtin_Register("radtodeg", &F_RadToDeg, 1, 0);
    Builtin_Register("power", &F_Power, 2, 0);
    Builtin_Register("logn", &F_LogN, 2, 0);
    Builtin_Register("min", &F_Min, -1, 0);
    Builtin_Register("max", &F_Max, -1, 0);
    Builtin_Register("min3", &F_Min, 3, 0);
    Builtin_Register("max3", &F_Max, 3, 0);
    Builtin_Register("mean", &F_Mean, -1, 0);
    Builtin_Register("median", &F_Median, -1, 0);
    Builtin_Register("choose", &F_Choose, -1, 0);
    Builtin_Register("clamp", &F_Clamp, 3, 1);
    Builtin_Register("lerp", &F_Lerp, 3, 1);

    Builtin_Register("real", &F_Real, 1, 0);
    Builtin_Register("bool", &F_Bool, 1, 0);
    Builtin_Register("string", &F_String, 1, 0);
    Builtin_Register("int64", &F_Int64, 1, 0);
    Builtin_Register("ptr", &F_Ptr, 1, 0);

    Builtin_Register("string_format", &F_StringFormat, 3, 0);
    Builtin_Register("chr", &F_Chr, 1, 0);
    Builtin_Register("ansi_char", &F_AnsiChar, 1, 0);
    Builtin_Register("ord", &F_Ord, 1, 0);
    Builtin_Register("string_length", &F_StringLength, 1, 0);
    Builtin_Register("string_pos", &F_StringPos, 2, 0);
    Builtin_Register("string_copy", &F_StringCopy, 3, 0);
    Builtin_Register("string_char_at", &F_StringCharAt, 2, 0);
    Builtin_Register("string_ord_at", &F_StringOrdAt, 2, 0);
    Builtin_Register("string_byte_length", &F_StringByteLength, 1, 0);
    Builtin_Register("string_byte_at", &F_StringByteAt, 2, 0);
    Builtin_Register("string_set_byte_at", &F_StringSetByteAt, 3, 0);
    Builtin_Register("string_delete", &F_StringDelete, 3, 0);
    Builtin_Register("string_insert", &F_StringInsert, 3, 0);
    Builtin_Register("string_lower", &F_StringLower, 1, 0);
    Builtin_Register("string_upper", &F_StringUpper, 1, 0);
    Builtin_Register("string_repeat", &F_StringRepeat, 2, 0);
    Builtin_Register("string_letters", &F_StringLetters, 1, 0);
    Builtin_Register("string_digits", &F_StringDigits, 1, 0);
    Builtin_Register("string_lettersdigits", &F_StringLettersDigits, 1, 0);
    Builtin_Register("string_replace", &F_StringReplace, 3, 0);
    Builtin_Register("string_replace_all", &F_StringReplaceAll, 3, 0);
    Builtin_Register("string_count", &F_StringCount, 2, 0);
    Builtin_Register("string_hash_to_newline", &F_StringHashToNewline, 1, 0);

    Builtin_Register("point_distance", &F_PointDistance, 4, 0);
    Builtin_Register("point_direction", &F_PointDirection, 4, 0);
    Builtin_Register("lengthdir_x", &F_LengthDirX, 2, 0);
    Builtin_Register("lengthdir_y", &F_LengthDirY, 2, 0);
    Builtin_Register("point_distance_3d", &F_PointDistance3D, 6, 0);
    Builtin_Register("dot_product", &F_DotProduct, 4, 0);
    Builtin_Register("dot_product_normalised", &F_DotProductNormalised, 4, 0);
    Builtin_Register("dot_product_normalized", &F_DotProductNormalised, 4, 0);
    Builtin_Register("dot_product_3d", &F_DotProduct3D, 6, 0);
    Builtin_Register("dot_product_3d_normalised", &F_DotProduct3DNormalised, 6, 0);
    Builtin_Register("dot_product_3d_normalized", &F_DotProduct3DNormalised, 6, 0);

    Builtin_Register("math_set_epsilon", &F_MathSetEpsilon, 1, 0);
    Builtin_Register("math_get_epsilon", &F_MathGetEpsilon, 0, 0);
    Builtin_Register("angle_difference", &F_AngleDifference, 2, 0);
}
