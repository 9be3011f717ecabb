/*
 * Sets the comparison tolerance in g_Code, directly or after a range check.
 */
#include "Code/MathEpsilon.h"

void Math_SetEpsilon(double epsilon)
{
    g_Code.mathEpsilon = epsilon;
}

void Math_SetEpsilonChecked(double epsilon)
{
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(epsilon >= 0.0 && epsilon < 1.0)) return;
    Math_SetEpsilon(epsilon == 0.0 ? 0.00000000001 : epsilon);
}
