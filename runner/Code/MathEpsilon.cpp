#include "Code/MathEpsilon.h"

double g_MathEpsilon = 1e-10;

void Math_SetEpsilon(double epsilon)
{
    g_MathEpsilon = epsilon;
}
