// Display mode, display resets and the frame-rate summary.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Display_PrintFpsSummary();
void Display_ApplyPendingReset();
void Display_SetMode(int width, int height, int frequency, int colourDepth);
void Window_ApplyPendingSize();
void Display_ApplyChange();
// The device's fog: 1 table fog, 2 vertex fog, 0 none.
int Display_GetFogSupport();
