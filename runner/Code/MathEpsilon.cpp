#include "Code/MathEpsilon.h"

double g_MathEpsilon = 1e-10;
