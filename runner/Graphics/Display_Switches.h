// Switches the display builtins keep for other parts of the runner: the
// reported timing method, and vector-shape antialiasing with its level.
#pragma once

// set(0) sets the flag, set(1) clears it; other values change nothing.
void Display_SetTimingMethod(int method);
int Display_GetTimingMethod();
void Draw_EnableVectorAntialias(bool on);
bool Draw_GetVectorAntialias();
// The level is kept within 0..1.
void Draw_SetVectorAntialiasLevel(double level);
double Draw_GetVectorAntialiasLevel();
void Display_ResetSwitches();
