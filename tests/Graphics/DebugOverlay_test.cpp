/*
 * Checks the debug overlay's frame rates, timing bars, text, banner switches and tap sequences by
 * comparing its counters and recorded vertices with values worked out by hand. Time comes from a
 * fake clock: RunFrame moves it between the begin and the end of a frame, so a frame lasts exactly
 * as long as the test says. Quads are batched, so a flush must come before DrawnVertices unpacks
 * what the recording device received. The overlay, timer, display and input keep global state,
 * which is why the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Graphics/DebugOverlay.h"
#include "Graphics/DebugOverlay_Mouse.h"
#include "Graphics/Display_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TimingBar.h"
#include "IO/Input_State.h"
#include "Option/Run_State.h"
#include "Platform/Timer.h"

namespace DebugOverlay_test {

namespace {

// The fake time in microseconds: a frame of 20000 counts as 50 frames a second. It is static and
// outlives a test, so SetUp sets it back to 0.
int64_t s_now = 0;
int64_t FakeClock()
{
    return s_now;
}
// Returns at once and leaves the clock alone, so time moves only where a test changes s_now.
void NoSleep(int64_t) {}

class DebugOverlayTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        s_now = 0;
        // The source is swapped before Timer_Init, so the timer is initialised with the fake clock
        // in place. TearDown keeps the same order when it passes null to give the clock back.
        Timer_SetSource(&FakeClock, &NoSleep);
        Timer_Init();
        DebugOverlay_Reset();
        DebugOverlay_ResetTaps();
        Display_ResetState();
        m_device.SetRecording(true);
    }
    void TearDown() override
    {
        DebugOverlay_Reset();
        DebugOverlay_ResetTaps();
        IO_ResetAllForTests();
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
        Display_ResetState();
        CGraphicsTest::TearDown();
    }

    // Every vertex drawn so far (24-byte format), in order.
    std::vector<QuadVertex> DrawnVertices(int type)
    {
        std::vector<QuadVertex> out;
        for (const GpuCall& c : m_device.Draws()) {
            if (int(c.args[0]) != type) continue;
            const size_t n = c.bytes.size() / sizeof(QuadVertex);
            const size_t at = out.size();
            out.resize(at + n);
            // The recorded bytes are copied out and not cast, since a byte buffer promises no
            // alignment for QuadVertex.
            std::memcpy(out.data() + at, c.bytes.data(), n * sizeof(QuadVertex));
        }
        return out;
    }

    // Plays one frame of the given length. The switches are set before the frame begins and the
    // clock moves before it ends, so the whole length falls inside the frame.
    void RunFrame(int64_t totalMicros, int overlay)
    {
        Switches_SetDebugOverlay(overlay);
        DebugOverlay_BeginFrame();
        s_now += totalMicros;
        DebugOverlay_EndFrame();
        VertexBatch_Flush();
    }
};

TEST_F(DebugOverlayTest, FrameRatesComeFromTotalAndPresentTimes)
{
    // The whole-number rate counts total plus present time, the real rate the total alone: with
    // 10000 each, 1000000 / 20000 = 50 but 1000000 / 10000 = 100. A frame of 1000001 microseconds
    // gives 0 in whole numbers while the real rate keeps its fraction.
    struct Case {
        int64_t total, present;
        int fps;
        float realFps;
    };
    // A frame the clock measured as 0 must not divide by zero.
    const Case cases[] = {{20000, 0, 50, 50.0f}, {10000, 10000, 50, 100.0f}, {0, 0, 1000000, 1000000.0f},
                          {1000001, 0, 0, 1000000.0f / 1000001.0f}};
    for (const Case& c : cases) {
        DebugOverlay_SetPresentTime(c.present);
        RunFrame(c.total, 0);
        EXPECT_EQ(DebugOverlay_LastFps(), c.fps) << c.total;
        EXPECT_FLOAT_EQ(DebugOverlay_LastRealFps(), c.realFps) << c.total;
    }
}

TEST_F(DebugOverlayTest, TotalBarEndsAtItsShareOfTheWindowedWidth)
{
    Display_MutableState().windowedWidth = 640;
    RunFrame(20000, DebugOverlay_Fps);
    const std::vector<QuadVertex> tri = DrawnVertices(4);
    ASSERT_GE(tri.size(), 6u);
    // The first quad is "Total": from 0 to 0.3 of the width, y 10 to 20, in
    // 0xFF000080 with red and blue swapped.
    EXPECT_FLOAT_EQ(tri[0].x, 0.0f);
    // 0.3 * 640 = 192. On this scale a tick distance of 160 pixels stands for about 16667
    // microseconds, one frame at 60 Hz, so a frame of 20000 ends 32 pixels past it.
    EXPECT_NEAR(tri[1].x, 192.0f, 1e-3);
    EXPECT_FLOAT_EQ(tri[0].y, 10.0f);
    EXPECT_FLOAT_EQ(tri[2].y, 20.0f);
    EXPECT_EQ(tri[0].colour, 0xFF800000u);
    // Five ticks, q = 160 apart: 192 lies just past the first.
    const std::vector<QuadVertex> lines = DrawnVertices(2);
    // Each tick is a line of two vertices, so tick i starts at vertex 2 * i; the last one stands
    // at 640, the right edge.
    ASSERT_EQ(lines.size(), 10u);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(lines[2 * i].x, float(160 * i));
}

TEST_F(DebugOverlayTest, NothingIsDrawnWithTheOverlayOff)
{
    RunFrame(20000, 0);
    EXPECT_TRUE(m_device.Draws().empty());
    EXPECT_FALSE(DebugOverlay_FrameStarted());
}

TEST_F(DebugOverlayTest, MarkersPastTheLimitsAreNotRecordedAndTheirEndClosesTheOneBelow)
{
    DebugOverlay_BeginFrame();  // "Total" is marker 0
    // Each marker is closed at once, so the table fills up while "Total" stays the only open one.
    for (int i = 1; i < kTimingBarMaxMarkers; ++i) {
        TimingBar_Begin(0xFF00FF00u, "m");
        TimingBar_End();
    }
    ASSERT_EQ(TimingBar_Count(), kTimingBarMaxMarkers);
    // All markers so far ended at time 0; moving the clock shows which one the next End closes.
    s_now = 500;
    TimingBar_Begin(0xFFFF0000u, "1025th");
    EXPECT_EQ(TimingBar_Count(), kTimingBarMaxMarkers);
    TimingBar_End();  // closes "Total"
    EXPECT_EQ(TimingBar_Get(0).end, 500);
    EXPECT_EQ(TimingBar_OpenDepth(), 0);

    // The open stack holds 20: a 21st open marker is neither recorded nor
    // pushed, so its End closes the 20th.
    DebugOverlay_BeginFrame();
    // "Total" already takes one place on the open stack, so the loop starts at 1 to fill it
    // exactly.
    for (int i = 1; i < kTimingBarMaxOpen; ++i) TimingBar_Begin(0xFF00FF00u, "nested");
    ASSERT_EQ(TimingBar_OpenDepth(), kTimingBarMaxOpen);
    TimingBar_Begin(0xFF00FF00u, "21st");
    // The count is back to the markers of this frame, as beginning a frame empties the table.
    EXPECT_EQ(TimingBar_Count(), kTimingBarMaxOpen);
    EXPECT_EQ(TimingBar_OpenDepth(), kTimingBarMaxOpen);
    s_now = 900;
    TimingBar_End();
    EXPECT_EQ(TimingBar_Get(kTimingBarMaxOpen - 1).end, 900);
    EXPECT_EQ(TimingBar_OpenDepth(), kTimingBarMaxOpen - 1);
}

TEST_F(DebugOverlayTest, StatisticsIgnoreTheFirst101Frames)
{
    int mn = 0, mx = 0, avg = 0;
    for (int i = 0; i < 101; ++i) RunFrame(10000, 0);
    DebugOverlay_GetStats(mn, mx, avg);
    // After 101 frames the minimum and maximum still hold their starting extremes and the average
    // its starting 30, so the first measured frame will replace both extremes.
    EXPECT_EQ(mn, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    EXPECT_EQ(mx, -2147483647 - 1);
    EXPECT_EQ(avg, 30);
    RunFrame(10000, 0);  // 100 fps
    RunFrame(20000, 0);  // 50 fps
    DebugOverlay_GetStats(mn, mx, avg);
    EXPECT_EQ(mn, 50);
    EXPECT_EQ(mx, 100);
    // Each new rate is averaged with the old average in whole numbers: (30 + 100) / 2 = 65, then
    // (65 + 50) / 2 = 57. Recent frames therefore weigh more than old ones.
    EXPECT_EQ(avg, ((100 + 30) / 2 + 50) / 2);
}

TEST_F(DebugOverlayTest, TimingBarsStayOffWhileTheDebuggerHoldsTheGame)
{
    Display_MutableState().windowedWidth = 640;
    RunState_SetWaitingForDebugger(true);
    RunFrame(20000, DebugOverlay_Fps);
    RunState_SetWaitingForDebugger(false);
    // The frame-rate line still shows; no bar and no tick.
    EXPECT_TRUE(DrawnVertices(2).empty());
    // Bars and text are both type 4 triangles; the depth 0.5 is what marks a bar.
    for (const QuadVertex& v : DrawnVertices(4)) EXPECT_NE(v.z, 0.5f);
    // Without this check the loop above would also pass if nothing had been drawn.
    EXPECT_FALSE(DrawnVertices(4).empty());
    m_device.ClearCalls();
    RunFrame(20000, DebugOverlay_Fps);
    EXPECT_EQ(DrawnVertices(2).size(), 10u);
}

TEST_F(DebugOverlayTest, TextUsesTheGlyphBoxesAndSkipsWhatHasNone)
{
    // '!' draws its box from the table, texture coordinates included.
    const uint8_t* b = g_OverlayFontBoxes['!' - 32];
    // The pen is floored to (3, 5) before drawing, but the advance is measured from the 3.7 passed
    // in, which is why 3.7 is subtracted below. The scale of 2 widens the glyph only, and the
    // colour comes out with red and blue swapped.
    float advance = DebugOverlay_DrawText(3.7f, 5.2f, 2, 1, 0xFF0000FFu, "!", 10);
    VertexBatch_Flush();
    std::vector<QuadVertex> v = DrawnVertices(4);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 3.0f);
    EXPECT_FLOAT_EQ(v[0].y, 5.0f);
    EXPECT_FLOAT_EQ(v[1].x, 3.0f + 2.0f * b[2]);
    EXPECT_FLOAT_EQ(v[2].y, 5.0f + b[3]);
    EXPECT_FLOAT_EQ(v[0].u, b[0] / 256.0f);
    EXPECT_FLOAT_EQ(v[2].u, (b[0] + b[2]) / 256.0f);
    EXPECT_FLOAT_EQ(v[0].v, b[1] / 128.0f);
    EXPECT_FLOAT_EQ(v[2].v, (b[1] + b[3]) / 128.0f);
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    EXPECT_NEAR(advance, 3.0f + 2.0f * b[2] - 3.7f, 1e-5);

    struct Case {
        const char* text;
        float x;
        size_t vertices;
        float advance;
    };
    // The box table starts at character 32, so entry 0 is the space and entry 1 the '!'.
    const float bang = g_OverlayFontBoxes[1][2], space = g_OverlayFontBoxes[0][2];
    const Case cases[] = {
        {"\t!", 10, 6, 64 + bang - 10},      // a tab at pen 10 goes to 64
        {"\t", 64, 0, 0},                    // already on a tab stop
        {" ", 0, 0, space},                  // a space advances and draws nothing
        {"\x01\x89\xff", 0, 0, 0},           // outside 32..136: nothing, no advance
        {"!\x8a!", 0, 12, 2 * bang},
    };
    for (const Case& c : cases) {
        m_device.ClearCalls();
        advance = DebugOverlay_DrawText(c.x, 0, 1, 1, 0xFFFFFFFFu, c.text, 100);
        VertexBatch_Flush();
        v = DrawnVertices(4);
        EXPECT_EQ(v.size(), c.vertices) << c.text;
        EXPECT_FLOAT_EQ(advance, c.advance) << c.text;
        if (c.text[0] == '\t' && !v.empty()) {
            EXPECT_FLOAT_EQ(v[0].x, 64.0f);
        }
    }
    // Measuring differs from drawing for tabs: here the tab adds no width, and neither does the
    // character without a box.
    EXPECT_FLOAT_EQ(DebugOverlay_TextWidth("!\t\x01!", 100), 2 * bang);
    // The character limit counts.
    EXPECT_FLOAT_EQ(DebugOverlay_TextWidth("!!!!", 2), 2 * bang);
}

TEST_F(DebugOverlayTest, BannerSwitchesFollowTheMouse)
{
    DisplayState& d = Display_MutableState();
    // Client and windowed size are equal, so mouse positions reach the banner unscaled.
    d.clientWidth = d.windowedWidth = 640;
    d.clientHeight = d.windowedHeight = 480;
    // Input is reset first so that no button is still held from the case before. The first update
    // takes in that clean state and the second the move and the press.
    auto click = [](int x, int y) {
        IO_ResetAllForTests();
        IO_Update();
        IO_OnMouseMove(x, y);
        IO_OnMouseDown(1, x, y);
        IO_Update();
    };
    const int all = DebugOverlay_Banner | DebugOverlay_Switches;
    struct Case {
        int flags, x, y, after;
    };
    // A switch flips only its own bit, while CLOSE clears the banner and switches bits together
    // and leaves the FPS view on.
    const Case cases[] = {
        {all, 20, 15, all | DebugOverlay_Fps},                         // FPS switch
        {all | DebugOverlay_Fps, 20, 15, all},                         // and back
        {all, 20, 35, all | DebugOverlay_Audio},                       // AUDIO switch
        {all | DebugOverlay_Fps, 600, 85, DebugOverlay_Fps},           // CLOSE
        {all, 300, 300, all},                                          // elsewhere
    };
    for (const Case& c : cases) {
        Switches_SetDebugOverlay(c.flags);
        click(c.x, c.y);
        DebugOverlay_HandleMouse();
        EXPECT_EQ(Switches_Get().debugOverlay, c.after) << c.x << "," << c.y;
    }
    // A window without size scales nothing and changes nothing.
    d.clientWidth = 0;
    Switches_SetDebugOverlay(all);
    // This is the spot that hit CLOSE above, so the unchanged flags come from the missing width
    // and not from a click beside the button.
    click(600, 85);
    DebugOverlay_HandleMouse();
    EXPECT_EQ(Switches_Get().debugOverlay, all);
}

TEST_F(DebugOverlayTest, TapSequencesAdvanceOnMatchesAndRestartOnAMiss)
{
    DisplayState& d = Display_MutableState();
    d.windowedWidth = 100;
    d.windowedHeight = 100;
    // The first tap matches and moves the progress to 1; the result is still false because the
    // sequence is not finished.
    EXPECT_FALSE(DebugOverlay_MatchTap(false, 5, 5));
    EXPECT_EQ(DebugOverlay_TapProgress(), 1);
    EXPECT_FALSE(DebugOverlay_MatchTap(false, 50, 50));  // a miss
    EXPECT_EQ(DebugOverlay_TapProgress(), 0);
    EXPECT_FALSE(DebugOverlay_MatchTap(false, 150, 5));  // off the grid: unchanged
    EXPECT_EQ(DebugOverlay_TapProgress(), 0);
    d.windowedWidth = 0;  // no grid at all
    // The same tap that matched at the start now counts for nothing.
    EXPECT_FALSE(DebugOverlay_MatchTap(false, 5, 5));
    EXPECT_EQ(DebugOverlay_TapProgress(), 0);
}

} // namespace

}  // namespace DebugOverlay_test
