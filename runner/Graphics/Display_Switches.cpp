#include "Graphics/Display_Switches.h"

#include <algorithm>
#include <cmath>

namespace {
bool s_timingFlag = false;
bool s_vectorAntialias = false;
double s_vectorAntialiasLevel = 0.0;
} // namespace

void Display_SetTimingMethod(int method)
{
    if (method == 0) s_timingFlag = true;
    if (method == 1) s_timingFlag = false;
}

int Display_GetTimingMethod()
{
    return s_timingFlag ? 1 : 0;
}

void Draw_EnableVectorAntialias(bool on)
{
    s_vectorAntialias = on;
}

bool Draw_GetVectorAntialias()
{
    return s_vectorAntialias;
}

void Draw_SetVectorAntialiasLevel(double level)
{
    // A level that is not a number would pass any clamp unchanged.
    s_vectorAntialiasLevel = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
}

double Draw_GetVectorAntialiasLevel()
{
    return s_vectorAntialiasLevel;
}

void Display_ResetSwitches()
{
    s_timingFlag = false;
    s_vectorAntialias = false;
    s_vectorAntialiasLevel = 0.0;
}
