#include "Support/Angle_Wrap.h"

#include <cmath>

float Angle_Wrap360(float degrees)
{
    if (!std::isfinite(degrees)) return 0.0f;
    // fmod is exact, so this is what subtracting 360 step by step reaches
    // wherever those steps are exact (below 2^27), and the true remainder
    // beyond, where they round or no longer change the value.
    float r = std::fmod(degrees, 360.0f);
    if (r == 0.0f) return degrees < 0.0f ? 0.0f : r;
    if (r < 0.0f) r += 360.0f;
    return r == 360.0f ? 0.0f : r;
}
