// The decision of the tolerant comparison of two numbers, shared by the
// compare handler and the fused compare-and-branch (inline: it runs once
// per loop test).
#pragma once
#include <cmath>

#include "Code/MathEpsilon.h"

// Whether a difference of two numbers satisfies comparison kind 1-6 (<, <=,
// ==, !=, >=, >), within the math epsilon unless exact.
inline bool VM_CompareDecide(int kind, double d, bool exact)
{
    if (std::isnan(d)) return false;
    const double e = exact ? 0 : g_Code.mathEpsilon;
    switch (kind) {
    case 1: return d < -e;
    case 2: return d <= e;
    case 3: return d >= -e && d <= e;
    case 4: return d < -e || d > e;
    case 5: return d >= -e;
    case 6: return d > e;
    default: return false;
    }
}
