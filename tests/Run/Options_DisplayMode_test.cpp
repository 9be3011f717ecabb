// The display mode asked for by the options' codes.
#include <gtest/gtest.h>

#include "Option/GameOptions.h"
#include "Run/Options_DisplayMode.h"

namespace Options_DisplayMode_test {

TEST(OptionsDisplayMode, CodesTranslateAndOthersLeaveThePartAsItIs)
{
    struct Case {
        uint32_t depth, resolution, frequency;
        int bits, width, height, hz;
    };
    // A row sets all three codes at once, yet the parts translate independently: {0, 3, 3} leaves
    // the depth at 255 while the size becomes 800 by 600 at 85. In the last two rows no code
    // translates, so each part keeps 255 or -1.
    const Case cases[] = {
        {1, 1, 1, 16, 320, 240, 60},   {2, 2, 2, 32, 640, 480, 70},     {0, 3, 3, 255, 800, 600, 85},
        {3, 4, 4, 255, 1024, 768, 100}, {2, 5, 5, 32, 1280, 1024, 120}, {1, 6, 6, 16, 1600, 1200, 255},
        {0, 0, 0, 255, -1, -1, 255},    {9, 7, 0xFFFFFFFF, 255, -1, -1, 255},
    };
    for (const Case& c : cases) {
        Options_SetDefaults();
        Options_Get().colourDepth = c.depth;
        Options_Get().resolution = c.resolution;
        Options_Get().frequency = c.frequency;
        const OptionsDisplayMode m = Options_DisplayMode();
        EXPECT_EQ(m.colourDepth, c.bits) << c.depth;
        EXPECT_EQ(m.width, c.width) << c.resolution;
        EXPECT_EQ(m.height, c.height) << c.resolution;
        EXPECT_EQ(m.frequency, c.hz) << c.frequency;
        EXPECT_FALSE(m.wanted);
    }
    // The codes are still those of the last row, 9, 7 and 0xFFFFFFFF, so wanted follows the flag
    // even when no part translates.
    Options_Get().flag[7] = 1;  // set the display mode at start
    EXPECT_TRUE(Options_DisplayMode().wanted);
    Options_SetDefaults();
}

}  // namespace Options_DisplayMode_test
