#include "Code/MathEpsilon.h"

double g_MathEpsilon = 1e-10;

void Math_SetEpsilon(double epsilon)
{
    g_MathEpsilon = epsilon;
}

void Math_SetEpsilonChecked(double epsilon)
{
    if (!(epsilon >= 0.0 && epsilon < 1.0)) return;
    Math_SetEpsilon(epsilon == 0.0 ? 0.00000000001 : epsilon);
}

double Math_GetEpsilon()
{
    return g_MathEpsilon;
}
