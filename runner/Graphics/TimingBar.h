// Timing bars of the debug overlay.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstdint>

void TimingBar_Begin(uint32_t colour, const char* name);
void TimingBar_End();
