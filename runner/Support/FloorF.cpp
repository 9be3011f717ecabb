/*
 * Rounds a float down, so -1.5 becomes -2, not -1.
 */
#include "Support/FloorF.h"

#include <cmath>

float FloorF(float x)
{
    return std::floor(x);
}
