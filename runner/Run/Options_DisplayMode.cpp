/*
 * Translates the options' numeric codes into a display mode, starting from defaults that mean no
 * change.
 */
#include "Run/Options_DisplayMode.h"

#include "Option/GameOptions.h"

OptionsDisplayMode Options_DisplayMode()
{
    static constexpr int kSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    static constexpr int kRates[] = {60, 70, 85, 100, 120};
    const GameOptions& o = Options_Get();
    OptionsDisplayMode m;
    m.wanted = o.Flag(Option_SetDisplayMode);
    if (o.colourDepth == 1) m.colourDepth = 16;
    if (o.colourDepth == 2) m.colourDepth = 32;
    // Codes count from 1 and the table from 0, so code 3 gives 800 x 600. The range check keeps
    // the index inside the table.
    if (o.resolution >= 1 && o.resolution <= 6) {
        m.width = kSizes[o.resolution - 1][0];
        m.height = kSizes[o.resolution - 1][1];
    }
    if (o.frequency >= 1 && o.frequency <= 5) m.frequency = kRates[o.frequency - 1];
    return m;
}
