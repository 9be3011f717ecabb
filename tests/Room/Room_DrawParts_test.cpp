// The pieces of the room draw pass that are plain arithmetic: the depth
// merge of rooms without layers, the application surface's place in the
// back buffer, the GUI matrices and the window fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Graphics/AppSurface_Present.h"
#include "Graphics/Display_State.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/View_Projection.h"
#include "IO/Input_VirtualButtons.h"
#include "Room/GameRoom.h"
#include "Room/Legacy_Merge.h"
#include "Room/Room_Draw.h"

namespace Room_DrawParts_test {

namespace {

// The depth is cut to a whole number for the label, so 'p' at 3.0 becomes "p3"; tests should use
// whole depths to keep the entries distinct.
std::string Entry(char kind, double depth)
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%d", kind, int(depth));
    return text;
}

// Each sequence is a list of depths, deepest first; draws are logged as
// "<kind><depth>".
struct Seq {
    std::vector<double> depths;
    char kind;
    std::vector<std::string>* log;
    size_t next = 0;
    // Peek leaves the position alone and leaves d untouched at the end of the list. Only Draw
    // moves on, and it does so without a bounds check, so it may run only while Peek answers true.
    bool Peek(double& d)
    {
        if (next >= depths.size()) return false;
        d = depths[next];
        return true;
    }
    void Draw() { log->push_back(Entry(kind, depths[next++])); }
};

// Holds no position, unlike Seq: the caller passes back the last depth to get the next one. -1e9
// stands for none left.
struct Particles {
    std::vector<double> depths;
    std::vector<std::string>* log;
    double First() { return depths.empty() ? -1e9 : depths[0]; }
    // Takes the first listed depth strictly below d, so the list has to be deepest first, and
    // equal depths come up once. With {3, 1}, Next(3) gives 1 and Next(1) gives -1e9.
    double Next(double d)
    {
        for (double x : depths)
            if (x < d) return x;
        return -1e9;
    }
    void Draw(double d) { log->push_back(Entry('p', d)); }
};

// All three sources write to one log, which makes the order between the kinds visible. The
// optional depths list receives what the merge hands its callback, which can differ from the
// source's own depth.
std::vector<std::string> Merge(std::vector<double> inst, std::vector<double> part, std::vector<double> tiles,
                               std::vector<int>* depths = nullptr)
{
    std::vector<std::string> log;
    Seq i{inst, 'i', &log}, t{tiles, 't', &log};
    Particles p{part, &log};
    Legacy_MergeByDepth(i, t, p, [&](double d) {
        if (depths) depths->push_back(int(d));
    });
    return log;
}

} // namespace

TEST(LegacyMerge, EqualDepthsDrawInstancesThenParticlesThenTiles)
{
    using V = std::vector<std::string>;
    // In the second row instance and tile tie at 10, so i10 goes before t10; then 5, 0 and -10
    // follow from three different sources.
    struct Case {
        std::vector<double> inst, part, tiles;
        V order;
    } cases[] = {
        {{0}, {0}, {0}, V{"i0", "p0", "t0"}},
        {{10, 0}, {5}, {10, -10}, V{"i10", "t10", "p5", "i0", "t-10"}},
        {{}, {3, 1}, {2}, V{"p3", "t2", "p1"}},
        {{-5}, {}, {}, V{"i-5"}},
        {{}, {}, {}, V{}},
        // A particle depth at the end marker counts as none left.
        {{1}, {-1e8}, {}, V{"i1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Merge(c.inst, c.part, c.tiles), c.order);
}

TEST(LegacyMerge, DepthsBeyondTheBackgroundsAreHeldAt11000)
{
    // Five entries give five callbacks: 20000, 15000 and 12000 come down to 11000, where the
    // second instance already is. The shallow end has no such limit here, as -20000 passes
    // unchanged.
    std::vector<int> depths;
    Merge({20000, 11000}, {15000}, {12000, -20000}, &depths);
    EXPECT_EQ(depths, (std::vector<int>{11000, 11000, 11000, 11000, -20000}));
}

TEST(AppSurfacePlace, KeepAspectCentresTheSurfaceWithBars)
{
    // The smaller of the two ratios wins. For 640 x 480 in 1280 x 720 that is min(2, 1.5) = 1.5,
    // giving 960 x 720, and the 320 left over is split into bars of 160.
    struct Case {
        int sw, sh;
        float w, h;
        bool keep;
        AppSurfaceRect want;
    } cases[] = {
        {640, 480, 1280, 720, true, {160, 0, 960, 720}},
        {640, 480, 800, 800, true, {0, 100, 800, 600}},
        {640, 480, 1280, 960, true, {0, 0, 1280, 960}},
        {640, 480, 1280, 720, false, {0, 0, 1280, 720}},
        {0, 480, 1280, 720, true, {0, 0, 1280, 720}},  // no aspect to keep
    };
    for (const Case& c : cases) {
        const AppSurfaceRect r = AppSurface_FitRect(c.sw, c.sh, 0, 0, c.w, c.h, c.keep);
        EXPECT_FLOAT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.height, c.want.height) << c.w << "x" << c.h;
    }
}

class GuiSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Back buffer, client area and render size agree, so the scales expected below come from
        // the GUI settings alone.
        DisplayState& d = Display_MutableState();
        d.backBufferWidth = d.clientWidth = d.renderWidth = 1280;
        d.backBufferHeight = d.clientHeight = d.renderHeight = 960;
    }
};

TEST_F(GuiSpace, GuiSizeScalesOntoTheWindowRectangleAndTheInverseMapsBack)
{
    GUI_SetSize(320, 240);
    const GuiMatrices g = GUI_BuildMatrices();
    EXPECT_FLOAT_EQ(g.sx, 4);
    EXPECT_FLOAT_EQ(g.sy, 4);
    // The offsets are minus half the window, 1280 / 2 and 960 / 2, because positions are measured
    // from its centre.
    EXPECT_FLOAT_EQ(g.ox, -640);
    EXPECT_FLOAT_EQ(g.oy, -480);
    // Window pixel (400, 200) is GUI point (100, 50).
    EXPECT_FLOAT_EQ(400 * g.inverse[0] + g.inverse[12], 100);
    EXPECT_FLOAT_EQ(200 * g.inverse[5] + g.inverse[13], 50);
    GUI_ApplyProjection();
    // Gestures map window points through the same inverse.
    double gx = 0, gy = 0;
    IO_WindowToGui(400, 200, &gx, &gy);
    EXPECT_DOUBLE_EQ(gx, 100);
    EXPECT_DOUBLE_EQ(gy, 50);
    // The whole window is visible, so the rectangle is its size over the scale: 1280 / 4 by 960 /
    // 4.
    const GuiRect r = GUI_GetVisibleRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 240);
}

TEST_F(GuiSpace, SizesAndScalesOfZeroCountAsNotSet)
{
    GUI_SetSize(0, 240);
    GuiMatrices g = GUI_BuildMatrices();
    // The axes are handled separately: the zero width reads back as -1 and scales by 1, while the
    // height still gives 960 / 240 = 4.
    EXPECT_EQ(GUI_GetWidth(), -1);
    EXPECT_FLOAT_EQ(g.sx, 1);
    EXPECT_FLOAT_EQ(g.sy, 4);
    const float zeros[2] = {0, 0};
    GUI_SetMaximise(2, zeros);
    g = GUI_BuildMatrices();
    EXPECT_FLOAT_EQ(g.sx, 1);
    EXPECT_FLOAT_EQ(g.sy, 1);
    // Inverting a scale of zero would divide by zero and put infinities or NaNs in here.
    for (float v : g.inverse) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(GuiSpace, MaximiseTakesTheArgumentsGivenAndLeavesTheRestUnset)
{
    const float three[3] = {2, 3, 10};
    // The count says how many values may be read: x scale, y scale, x offset. The array ends
    // there, so the y offset must come from the default.
    GUI_SetMaximise(3, three);
    const GuiMatrices g = GUI_BuildMatrices();
    EXPECT_FLOAT_EQ(g.sx, 2);
    EXPECT_FLOAT_EQ(g.sy, 3);
    EXPECT_FLOAT_EQ(g.ox, 10 - 640);
    EXPECT_FLOAT_EQ(g.oy, -480);  // no y offset given
    EXPECT_EQ(GUI_GetWidth(), -1);
}

TEST(RoomFitWindow, AsksForTheRoomOrItsPortsWithinTheScreen)
{
    struct Case {
        int roomW, roomH;
        std::vector<std::vector<int>> ports;  // visible views' ports; none: views off
        int wantW, wantH;
    } cases[] = {
        {2000, 1500, {}, 1920, 1080},
        {320, 200, {}, 320, 200},
        {640, 480, {{0, 0, 4, 4}}, 8, 8},
        {640, 480, {{0, 0, 320, 240}, {320, 0, 320, 240}}, 640, 240},
        {640, 480, {{0, 0, 3000, 100}}, 1920, 100},
    };
    // A fixed screen size makes the upper limit the same on every machine.
    Display_SetVirtualScreen(1920, 1080);
    for (const Case& c : cases) {
        // Two ports side by side ask for their joint extent, 320 + 320 by 240. The 4 x 4 port
        // comes out as 8 x 8, a lower limit, and 3000 is cut to the screen's 1920.
        CGameRoom room;
        room.width = c.roomW;
        room.height = c.roomH;
        room.viewsEnabled = !c.ports.empty();
        for (size_t i = 0; i < c.ports.size(); ++i) {
            RoomView& v = room.views[i];
            v.visible = true;
            v.portX = c.ports[i][0], v.portY = c.ports[i][1], v.portW = c.ports[i][2], v.portH = c.ports[i][3];
        }
        Room_SetCurrent(&room);
        Room_FitWindow();
        int w = 0, h = 0;
        Screen_GetRenderSize(w, h);
        EXPECT_EQ(w, c.wantW) << c.roomW;
        EXPECT_EQ(h, c.wantH) << c.roomW;
        // The window is asked for the same size.
        EXPECT_EQ(Display_GetState().pendingWidth, c.wantW) << c.roomW;
        EXPECT_EQ(Display_GetState().pendingHeight, c.wantH) << c.roomW;
        // The room lives on this loop's stack, so it must stop being the current one before the
        // iteration ends, or the pointer would dangle.
        Room_SetCurrent(nullptr);
    }
}

}  // namespace Room_DrawParts_test
