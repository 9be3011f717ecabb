// The display mode the options ask for at start, from their codes.
#pragma once
#include <cstdint>

struct OptionsDisplayMode {
    bool wanted = false;  // the option to set the display mode at start is on
    int width = -1, height = -1;  // -1 x -1: leave the size as it is
    int frequency = 255;          // Hz; 255: leave it
    int colourDepth = 255;        // bits; 255: leave it
};

// The mode of the options in effect (codes outside the tables leave that
// part of the mode unchanged).
OptionsDisplayMode Options_DisplayMode();
