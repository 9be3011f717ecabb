// The adapter table keeps only high- and full-colour modes, and the mode
// lookup prefers a mode that holds the wanted size, then the nearest area.
#include <gtest/gtest.h>

#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_AlternateSync.h"

namespace Display_Adapters_test {

namespace {

// Describes a display with a known desktop mode. Position and work area keep their defaults; tests
// that need them fill them in afterwards.
DisplayInfo Screen(std::vector<DisplayModeInfo> modes, DisplayModeInfo desktop = {1920, 1080, 32, 60})
{
    DisplayInfo d;
    d.name = "screen";
    d.desktopKnown = true;
    d.desktop = desktop;
    d.modes = std::move(modes);
    return d;
}

TEST(DisplayAdapters, OnlySixteenAndThirtyTwoBitModesEnterTheList)
{
    Display_BuildAdapters({Screen({{640, 480, 8, 60}, {640, 480, 16, 60}, {800, 600, 24, 60}, {800, 600, 32, 75}},
                                  {1280, 1024, 24, 60})},
                          "llvmpipe (LLVM 15.0.6, 256 bits)");
    const std::vector<AdapterRecord>& a = Display_GetAdapters();
    ASSERT_EQ(a.size(), 1u);
    // Of the four reported modes the 8-bit and the 24-bit one are dropped. The 32-bit mode is
    // second in the list but keeps number 3, its zero-based place among the reported ones.
    ASSERT_EQ(a[0].modes.size(), 2u);
    EXPECT_EQ(a[0].modes[0].bitsPerPixel, 16);
    EXPECT_EQ(a[0].modes[1].modeNumber, 3) << "mode numbers count every reported mode";
    EXPECT_EQ(a[0].description, "llvmpipe (LLVM 15.0.6, 256 bits)");
    // The desktop itself may be any depth; it is reported as it is.
    EXPECT_EQ(Display_GetColourDepth(), 24);
    EXPECT_EQ(Display_GetFrequency(), 60);
    // 800 x 600 at 75 Hz in 32 bits is in the list, so these calls do not fail for lack of a
    // matching mode.
    EXPECT_FALSE(Display_TestMode(800, 600, 75, 32));
    EXPECT_FALSE(Display_SetSize(800, 600));
}

TEST(DisplayAdapters, VisibleRectsCutTheRectangleToEachMonitorsWorkArea)
{
    DisplayInfo first = Screen({{1920, 1080, 32, 60}});
    first.workWidth = 1920, first.workHeight = 1040;
    DisplayInfo second = Screen({{1280, 1024, 32, 60}});
    second.x = 1920, second.workX = 1920, second.workWidth = 1280, second.workHeight = 1024;
    DisplayInfo unknown = Screen({{800, 600, 32, 60}});
    Display_BuildAdapters({first, second, unknown}, "");
    // The arguments are two corners, not a position and a size: the right edge stays at 1800. Each
    // row holds the overlap, then the work area, again as corners, so the second monitor ends at
    // 1920 + 1280 = 3200. Cutting to the first work area lifts the top from -50 to 0.
    const auto rows = Display_GetVisibleRects(100, -50, 1800, 500);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::array<double, 8>{100, 0, 1800, 500, 0, 0, 1920, 1040}));
    EXPECT_EQ(rows[1], (std::array<double, 8>{0, 0, 0, 0, 1920, 0, 3200, 1024})) << "off this monitor";
    EXPECT_EQ(rows[2], (std::array<double, 8>{})) << "a monitor without a known work area";
}

TEST(DisplayAdapters, WithoutAdaptersTheDesktopIsUnknown)
{
    // The adapter table is global and still holds the screens of whichever test ran before.
    Display_ResetAdapters();
    EXPECT_EQ(Display_GetColourDepth(), -1);
    EXPECT_EQ(Display_GetFrequency(), -1);
    EXPECT_FALSE(Display_FindMode(640, 480).has_value());
}

TEST(DisplayAdapters, TheLookupFindsTheBestFittingMode)
{
    // Builds a record in its narrow field types; the rate is a single byte, so it can be 255 at
    // most.
    auto mode = [](int w, int h, int bits, int rate) {
        DisplayModeRecord m;
        m.width = int16_t(w), m.height = int16_t(h), m.bitsPerPixel = uint8_t(bits), m.refreshRate = uint8_t(rate);
        return m;
    };
    struct Case {
        const char* what;
        std::vector<DisplayModeRecord> modes;
        int width, height;
        int wantWidth, wantBits, wantRate;
    };
    // The preferred mode is placed after a worse one in most cases, so taking the first entry
    // would fail. For 4000 x 3000, an area of 12000000, 1920 x 1080 with 2073600 is nearer than
    // 640 x 480 with 307200. Depth is settled before rate: 32 bits at 75 Hz beats 16 bits at 60
    // Hz. Among equal depths 59 Hz wins, being 1 away from 60 where 75 is 15 away.
    const Case cases[] = {
        {"an exact mode wins over a larger one", {mode(1024, 768, 32, 60), mode(800, 600, 32, 60)}, 800, 600,
         800, 32, 60},
        {"the smallest mode that holds the size", {mode(1280, 1024, 32, 60), mode(1024, 768, 32, 60)}, 900, 700,
         1024, 32, 60},
        {"a size above every mode takes the nearest area", {mode(640, 480, 32, 60), mode(1920, 1080, 32, 60)},
         4000, 3000, 1920, 32, 60},
        {"on equal distance 32 bits win", {mode(1920, 1080, 16, 60), mode(1920, 1080, 32, 75)}, 4000, 3000,
         1920, 32, 75},
        {"a 16-bit mode never wins a tie", {mode(1920, 1080, 32, 75), mode(1920, 1080, 16, 60)}, 4000, 3000,
         1920, 32, 75},
        {"then the rate nearer 60 Hz", {mode(1920, 1080, 32, 75), mode(1920, 1080, 32, 59), mode(1920, 1080, 32, 85)},
         4000, 3000, 1920, 32, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DisplayModeRecord> m = Display_FindModeIn(c.modes, c.width, c.height);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->width, c.wantWidth);
        EXPECT_EQ(m->bitsPerPixel, c.wantBits);
        EXPECT_EQ(m->refreshRate, c.wantRate);
    }
    // An empty list gives no mode at all, not a default one.
    EXPECT_FALSE(Display_FindModeIn({}, 640, 480).has_value());
}

} // namespace

// Frame pacing: 30 frames a second on a 60 Hz screen.
TEST(DisplayAlternateSync, TheWaitEndsATenthOfARefreshEarlyAndTheDriftIsCarried)
{
    // Microseconds: T is the length of a frame at 30 a second and P one refresh at 60 Hz, so a
    // frame spans two refreshes. The wait stops 0.9 * P, about 15000, before the frame is due,
    // which leaves 18332 for a fresh frame after the fraction is cut off.
    const int64_t T = 33333;
    const double P = 16666.667;
    AlternateSyncClock clock;
    EXPECT_EQ(AlternateSync_Wait(clock, 1000, T, P), int64_t(T - 0.9 * P)) << "the first frame counts from now";
    AlternateSync_Presented(clock, 1000, T, P);
    EXPECT_EQ(clock.drift, 0);
    // 10 ms into the frame: sleep the rest but the last 0.9 refresh.
    EXPECT_EQ(AlternateSync_Wait(clock, 11000, T, P), int64_t(T - 0.9 * P - 10000));
    // A frame that is already late sleeps not at all.
    EXPECT_EQ(AlternateSync_Wait(clock, 1000 + T, T, P), 0);
    // Presented 5 ms late: the next frame owes 5 ms.
    AlternateSync_Presented(clock, 1000 + T + 5000, T, P);
    // The frame was due at 1000 + 33333 = 34333 and came at 39333; lateness is stored as a
    // negative drift.
    EXPECT_EQ(clock.drift, -5000);
    // A huge stall is carried at most one refresh.
    AlternateSync_Presented(clock, clock.lastPresent + 1000000, T, P);
    // One refresh is 16666.667, cut to whole microseconds. Without the limit, a stall of a second
    // would leave a debt of many frames to catch up.
    EXPECT_EQ(clock.drift, -16666);
}

}  // namespace Display_Adapters_test
