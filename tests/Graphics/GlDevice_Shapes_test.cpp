// Shapes drawn by the GL device (EGL on Mesa) and read back pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"

namespace GlDevice_Shapes_test {

namespace {

constexpr int kW = 24, kH = 20;

class GlShapes : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kW, kH));
        Draw_SetAlpha(1.0f);
        Draw_SetDepth(0.0f);
        Draw_SetColour(0xFFFFFF);
        Draw_SetCirclePrecision(24);
    }
    void TearDown() override
    {
        CloseDevice();
    }
    // What the drawing leaves in a cleared frame or target, top row first.
    std::vector<uint32_t> Draw(uint32_t target, const std::function<void()>& f)
    {
        m_device->BeginFrame();
        EXPECT_TRUE(m_device->SetRenderTarget(0, target));
        SetOrthoProjection(kW, kH);
        m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
        f();
        VertexBatch_Flush();
        std::vector<uint32_t> px;
        EXPECT_TRUE(m_device->ReadTexture(target, 0, 0, kW, kH, px));
        return px;
    }
};

struct LitCase {
    const char* name;
    std::function<void()> draw;
    std::function<bool(int, int)> lit;  // exactly the pixels lit
};

bool Border(int x, int y, int x1, int y1, int x2, int y2)
{
    const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
    return inside && (x == x1 || x == x2 || y == y1 || y == y2);
}

// Points, lines and outlines land on the pixels a game names, as fills do:
// a point on its pixel, a line from its first pixel up to (not onto) its
// last, an outlined rectangle on the border of the filled one. The frame
// (rows bottom first in GL) and a render target (top first) agree.
TEST_F(GlShapes, LinesPointsAndOutlinesLightTheNamedPixels)
{
    const LitCase cases[] = {
        {"point", [] { Draw_Point(3, 4); }, [](int x, int y) { return x == 3 && y == 4; }},
        {"line right", [] { Draw_Line(5, 2, 10, 2); }, [](int x, int y) { return y == 2 && x >= 5 && x <= 9; }},
        {"line left", [] { Draw_Line(10, 2, 5, 2); }, [](int x, int y) { return y == 2 && x >= 6 && x <= 10; }},
        {"line down", [] { Draw_Line(2, 6, 2, 10); }, [](int x, int y) { return x == 2 && y >= 6 && y <= 9; }},
        {"outlined rectangle", [] { Draw_Rectangle(4, 4, 10, 8, true); },
         [](int x, int y) { return Border(x, y, 4, 4, 10, 8); }},
        {"outlined rectangle, ends swapped", [] { Draw_Rectangle(10, 8, 4, 4, true); },
         [](int x, int y) { return Border(x, y, 4, 4, 10, 8); }},
        {"one-pixel outline", [] { Draw_Rectangle(6, 6, 6, 6, true); }, [](int x, int y) { return x == 6 && y == 6; }},
        {"filled rectangle", [] { Draw_Rectangle(4, 4, 10, 8, false); },
         [](int x, int y) { return x >= 4 && x <= 10 && y >= 4 && y <= 8; }},
    };
    const GpuTexture target = m_device->CreateTexture(kW, kH, true);
    ASSERT_NE(target, 0u);
    for (const uint32_t where : {GpuTexture(0), target})
        for (const LitCase& c : cases) {
            const std::vector<uint32_t> px = Draw(where, c.draw);
            ASSERT_EQ(px.size(), size_t(kW * kH));
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool lit = (px[size_t(y * kW + x)] & 0xFFFFFFu) != 0;
                    if (lit != c.lit(x, y) && ++wrong <= 4)
                        ADD_FAILURE() << c.name << (where ? " (target)" : " (frame)") << ": pixel (" << x << ", "
                                      << y << ") " << (lit ? "lit" : "dark");
                }
        }
    m_device->ReleaseTexture(target);
}

// An outlined circle stays inside the box of its radius around the centre
// and touches each side of it; its inside stays dark.
TEST_F(GlShapes, OutlinedCircleFillsItsBoxEdges)
{
    const GpuTexture target = m_device->CreateTexture(kW, kH, true);
    ASSERT_NE(target, 0u);
    for (const uint32_t where : {GpuTexture(0), target}) {
        const std::vector<uint32_t> px = Draw(where, [] { Draw_Circle(12, 10, 5, true); });
        ASSERT_EQ(px.size(), size_t(kW * kH));
        auto lit = [&](int x, int y) { return (px[size_t(y * kW + x)] & 0xFFFFFFu) != 0; };
        int outside = 0;
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!lit(x, y)) continue;
                if (x < 7 || x > 17 || y < 5 || y > 15) ++outside;
                left |= x == 7, right |= x == 17, top |= y == 5, bottom |= y == 15;
            }
        EXPECT_EQ(outside, 0) << (where ? "target" : "frame");
        EXPECT_TRUE(left && right && top && bottom) << (where ? "target" : "frame");
        EXPECT_FALSE(lit(12, 10));
        EXPECT_FALSE(lit(9, 7)) << "inside, near the edge";
    }
    m_device->ReleaseTexture(target);
}

} // namespace

}  // namespace GlDevice_Shapes_test
