#include "Function/Function_Math.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Code/ArgReaders.h"
#include "Support/Random.h"
#include "Support/Random_Draw.h"

namespace {

void SetReal(RValue* result, double v)
{
    RValue_SetReal(result, v);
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

} // namespace

double random_direct(double x)
{
    return Random_Draw(x);
}

double random_range_direct(double a, double b)
{
    return Random_DrawRange(a, b);
}

int32_t irandom_range_direct(int32_t a, int32_t b)
{
    return Random_DrawIntRange32(a, b);
}

double abs_direct(double x)
{
    return Math_Abs(x);
}

double sign_direct(double x)
{
    return Math_Sign(x);
}

double cos_direct(double x)
{
    const double c = std::cos(x);
    return std::fabs(c) < double(0.00001f) ? 0.0 : c;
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

// Stays hand-written: any number of arguments, answering a copy of the least.
FUNCTION_BUILTIN(F_Min)
{
    const auto p = PointersTo(argc, args);
    PickExtreme(result, argc, p.data(), false);
}

// Stays hand-written: any number of arguments, answering a copy of the greatest.
FUNCTION_BUILTIN(F_Max)
{
    const auto p = PointersTo(argc, args);
    PickExtreme(result, argc, p.data(), true);
}

// Stays hand-written: any number of arguments.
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

// Stays hand-written: any number of arguments.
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

// Stays hand-written: any number of arguments, answering a copy of one of them.
FUNCTION_BUILTIN(F_Choose)
{
    const auto p = PointersTo(argc, args);
    PickRandom(result, argc, p.data());
}
