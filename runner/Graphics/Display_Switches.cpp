#include "Graphics/Display_Switches.h"

#include <algorithm>
#include <cmath>

namespace {

// The timing method flag and the vector antialias switch and level.
struct DisplaySwitches {
    bool timingFlag = false;
    bool vectorAntialias = false;
    double vectorAntialiasLevel = 0.0;
};

DisplaySwitches s_switches;

} // namespace

void Display_SetTimingMethod(int method)
{
    if (method == 0) s_switches.timingFlag = true;
    if (method == 1) s_switches.timingFlag = false;
}

int Display_GetTimingMethod()
{
    return s_switches.timingFlag ? 1 : 0;
}

void Draw_EnableVectorAntialias(bool on)
{
    s_switches.vectorAntialias = on;
}

bool Draw_GetVectorAntialias()
{
    return s_switches.vectorAntialias;
}

void Draw_SetVectorAntialiasLevel(double level)
{
    // A level that is not a number would pass any clamp unchanged.
    s_switches.vectorAntialiasLevel = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
}

double Draw_GetVectorAntialiasLevel()
{
    return s_switches.vectorAntialiasLevel;
}

void Display_ResetSwitches()
{
    s_switches = DisplaySwitches{};
}
