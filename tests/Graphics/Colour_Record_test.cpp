// Three-byte colour records: their bytes read big-endian are the engine
// colour, and an HSV record converts like make_colour_hsv's.
#include <gtest/gtest.h>

#include <cstring>

#include "Graphics/Colour_Record.h"

namespace Colour_Record_test {

TEST(ColourRecord, BytesReadBigEndianAreTheEngineColour)
{
    ColourRecord c;
    ColourRecord_Set(&c, 0x12, 0x34, 0x56);
    uint8_t bytes[3];
    static_assert(sizeof(ColourRecord) == 3);
    std::memcpy(bytes, &c, 3);
    EXPECT_EQ(uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | bytes[2], 0x563412u);
    EXPECT_EQ(ColourRecord_ToColour(c), 0x563412u);

    HsvBytes hsv;
    HsvRecord_Set(&hsv, 255, 255, 255);
    EXPECT_EQ(Colour_FromHsv(hsv), 255u) << "hue 255 is red";
    HsvRecord_Set(&hsv, 0, 0, 128);
    EXPECT_EQ(Colour_FromHsv(hsv), 0x808080u);
}

}  // namespace Colour_Record_test
