// Render states through the cache onto GL (EGL on Mesa): each case draws over
// a cleared frame and reads back the pixels its factors and tests compute.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"

namespace GpuState_ReadBack_test {

namespace {

// Sets render states through CGpuState, draws coloured or textured triangles through the vertex
// batch, and compares single pixels with values worked out on the CPU. Vertices are queued by
// Triangle, Rect and TexturedRect, and Pixel flushes the batch before it reads the frame. Blend
// predicts the blended colours, and Near compares with a small tolerance. SetUp gives the frame a
// projection in pixels, so test coordinates name screen positions directly. The culling test swaps
// in a render target and sets the viewport and projection again to suit it.
constexpr int kWidth = 64, kHeight = 48;
constexpr uint32_t kClear = 0xFF406080u;

class GpuStateReadBackTest : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kWidth, kHeight));
        m_device->BeginFrame();
        // The room's view as the runner sets it: the legacy orthographic
        // projection over the whole frame.
        Screen_SetViewport(0, 0, kWidth, kHeight);
        // With an identity world transform the corners reach the projection unchanged, as frame
        // pixels.
        WorldTransform_SetIdentity();
        Projection_SetOrtho(0, 0, kWidth, kHeight, 0);
    }
    void TearDown() override
    {
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        CGpuState::Reset();
        Transform_ResetAll();
        CloseDevice();
    }

public:
    // Depth is cleared to the far end, 1.0, so the first quad of a depth case passes. The call
    // goes straight to the device, so anything still queued in the batch would land on top of the
    // clear; Pixel leaves nothing queued between cases.
    void Clear() { m_device->Clear(GpuClear_Target | GpuClear_Depth, kClear, 1.0f, 0); }

    // A triangle of one colour at depth z, corners in frame pixels.
    void Triangle(const float (&p)[3][2], uint32_t argb, float z = 0)
    {
        // A vertex takes 16 bytes: 12 of position, then 4 of colour. The fields are copied
        // bytewise into the reserved memory.
        auto* v = static_cast<uint8_t*>(VertexBatch_Reserve(4, nullptr, 16, 3));
        for (int i = 0; i < 3; ++i) {
            const float xyz[3] = {p[i][0], p[i][1], z};
            std::memcpy(v + 16 * i, xyz, 12);
            std::memcpy(v + 16 * i + 12, &argb, 4);
        }
    }
    void Rect(float x0, float y0, float x1, float y1, uint32_t argb, float z = 0)
    {
        // Both halves turn clockwise on screen when x0 < x1 and y0 < y1, so culling would treat
        // them alike.
        Triangle({{x0, y0}, {x1, y0}, {x0, y1}}, argb, z);
        Triangle({{x1, y0}, {x1, y1}, {x0, y1}}, argb, z);
    }
    // A textured rectangle with white vertices.
    void TexturedRect(const PlatformTexture* texture, float x0, float y0, float x1, float y1)
    {
        // A vertex takes 24 bytes: position at 0, colour at 12, texture coordinates at 16. White
        // vertices leave the texel colours as they are.
        auto* v = static_cast<uint8_t*>(VertexBatch_Reserve(4, texture, 24, 6));
        const float corners[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1},
                                     {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        const uint32_t white = 0xFFFFFFFFu;
        for (int i = 0; i < 6; ++i) {
            const float xyz[3] = {corners[i][0], corners[i][1], 0};
            std::memcpy(v + 24 * i, xyz, 12);
            std::memcpy(v + 24 * i + 12, &white, 4);
            std::memcpy(v + 24 * i + 16, &corners[i][2], 8);
        }
    }
    uint32_t Pixel(int x, int y)
    {
        // Drawing only queues vertices, so without the flush the read could miss them.
        VertexBatch_Flush();
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device->ReadTexture(0, x, y, 1, 1, out));
        return out.empty() ? 0 : out[0];
    }

};

double Channel(uint32_t c, int shift)
{
    return double((c >> shift) & 0xFF) / 255.0;
}

// source x sf + destination x df per channel, the factors as blend factors
// 1-6 compute them (alpha from the source).
uint32_t Blend(uint32_t src, uint32_t dst, int sf, int df)
{
    auto factor = [&](int f, int shift) {
        const double as = Channel(src, 24);
        switch (f) {
        case 1: return 0.0;
        case 2: return 1.0;
        case 3: return Channel(src, shift);
        case 4: return 1.0 - Channel(src, shift);
        case 5: return as;
        // Stands for factor 6, the inverse of the source alpha.
        default: return 1.0 - as;
        }
    };
    uint32_t out = 0;
    for (int shift : {0, 8, 16, 24}) {
        const double v = Channel(src, shift) * factor(sf, shift) + Channel(dst, shift) * factor(df, shift);
        // Sums above 1 are clamped as an 8-bit target would clamp them, then rounded to the
        // nearest byte.
        out |= uint32_t(std::lround(std::fmin(v, 1.0) * 255.0)) << shift;
    }
    return out;
}

bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift : {0, 8, 16}) {
        // The bytes become int before the subtraction, so a negative difference does not wrap.
        // Alpha is left out of the loop and so is not compared.
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

TEST_F(GpuStateReadBackTest, StatesShowInThePixels)
{
    // Half alpha and three different colour bytes, so a mixed-up factor or channel shows. For
    // factors 5 and 6 over kClear, red is 255 x 128/255 + 64 x 127/255, about 160 or 0xA0.
    constexpr uint32_t kSource = 0x80FF2040u;
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void(GpuStateReadBackTest&)> draw;
        int x, y;
        uint32_t expected;
    };
    // Expected colours are ARGB. Without red writes, red keeps the cleared 0x40 while green and
    // blue become 0xFF. The fog case draws blue, and the fog colour 0x0000FF has red in its low
    // byte, so half of each gives 0x800080.
    const Case cases[] = {
        {"bm_normal", [] { Blend_SetMode(0); }, [](auto& t) { t.Rect(0, 0, 64, 48, kSource); }, 20, 20,
         Blend(kSource, kClear, 5, 6)},
        {"bm_add", [] { Blend_SetMode(1); }, [](auto& t) { t.Rect(0, 0, 64, 48, kSource); }, 20, 20,
         Blend(kSource, kClear, 5, 2)},
        {"bm_subtract", [] { Blend_SetMode(3); }, [](auto& t) { t.Rect(0, 0, 64, 48, kSource); }, 20, 20,
         Blend(kSource, kClear, 1, 4)},
        {"no red writes", [] { Render_SetColourWriteMask(false, true, true, true); },
         [](auto& t) { t.Rect(0, 0, 64, 48, 0xFFFFFFFFu); }, 20, 20, (kClear & 0xFFFF0000u) | 0xFFFFu},
        {"depth less: the nearer quad stays",
         [] {
             CGpuState::SetRenderState(GpuRS_DepthTest, 1);
             CGpuState::SetRenderState(GpuRS_DepthFunc, 2);
         },
         [](auto& t) {
             t.Rect(0, 0, 64, 48, 0xFF00FF00u, -100);
             t.Rect(0, 0, 64, 48, 0xFFFF0000u, 100);  // behind: hidden
             // The pixel read is at x = 40, outside this quad, so it shows the contest between
             // green and red alone.
             t.Rect(0, 0, 32, 48, 0xFF0000FFu, -200); // in front on the left half
         },
         40, 20, 0xFF00FF00u},
        {"depth less: the nearest quad in front",
         [] {
             CGpuState::SetRenderState(GpuRS_DepthTest, 1);
             CGpuState::SetRenderState(GpuRS_DepthFunc, 2);
         },
         [](auto& t) {
             t.Rect(0, 0, 64, 48, 0xFF00FF00u, -100);
             // Read at x = 10, where both quads lie: -200 is nearer than -100, so the later quad
             // wins. Together with the case above this shows that depth decides, not drawing
             // order.
             t.Rect(0, 0, 32, 48, 0xFF0000FFu, -200);
         },
         10, 20, 0xFF0000FFu},
        // On screen (y down) top-left, top-right, bottom-left turns clockwise.
        {"cull clockwise: a clockwise triangle goes", [] { CGpuState::SetRenderState(GpuRS_Cull, 1); },
         [](auto& t) { t.Triangle({{0, 0}, {40, 0}, {0, 40}}, 0xFFFFFFFFu); }, 5, 5, kClear},
        {"cull clockwise: its mirror stays", [] { CGpuState::SetRenderState(GpuRS_Cull, 1); },
         [](auto& t) { t.Triangle({{0, 0}, {0, 40}, {40, 0}}, 0xFFFFFFFFu); }, 5, 5, 0xFFFFFFFFu},
        {"cull counter-clockwise keeps the clockwise one", [] { CGpuState::SetRenderState(GpuRS_Cull, 2); },
         [](auto& t) { t.Triangle({{0, 0}, {40, 0}, {0, 40}}, 0xFFFFFFFFu); }, 5, 5, 0xFFFFFFFFu},
        // The orthographic projection puts z = 0 halfway through its depth:
        // fog from 1 to 32000 there takes half the fog colour.
        {"linear fog", [] { Fog_Set(true, 0x0000FF, 1, 32000); },
         [](auto& t) { t.Rect(0, 0, 64, 48, 0xFF0000FFu); }, 20, 20, 0xFF800080u},
        {"a pop below the bottom keeps drawing visible",
         [] {
             // Nothing has been pushed since the Reset before this case, so the pop finds no saved
             // state to return to. The opaque quad must still appear.
             CGpuState::Pop();
         },
         [](auto& t) { t.Rect(0, 0, 64, 48, 0xFF00FF00u); }, 20, 20, 0xFF00FF00u},
    };
    TErrStreamConsole console;
    tagIConsole* saved = Console_Debug();
    Console_SetDebug(&console);
    for (const Case& c : cases) {
        // Reset keeps one case's states out of the next. The clear comes before the case's own
        // states because a GL clear obeys the colour write mask.
        CGpuState::Reset();
        Clear();
        c.set();
        c.draw(*this);
        const uint32_t got = Pixel(c.x, c.y);
        EXPECT_TRUE(Near(got, c.expected)) << c.name << ": " << Hex(got) << " not " << Hex(c.expected);
    }
    // The console is a local object, so the old pointer must be back before it goes out of scope.
    // The loop uses EXPECT rather than ASSERT, so a failing case does not skip this line.
    Console_SetDebug(saved);
}

// Render targets keep their rows top first; culling still goes by the turn
// seen on screen.
TEST_F(GpuStateReadBackTest, CullingInARenderTargetGoesByTheTurnOnScreen)
{
    const GpuTexture target = m_device->CreateTexture(16, 16, true);
    ASSERT_TRUE(m_device->SetRenderTarget(0, target));
    // Viewport and projection were set for the 64 x 48 frame and must follow the change to a 16 x
    // 16 target.
    Screen_SetViewport(0, 0, 16, 16);
    Projection_SetOrtho(0, 0, 16, 16, 0);
    for (bool clockwise : {true, false}) {
        m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
        CGpuState::SetRenderState(GpuRS_Cull, 1);
        if (clockwise)
            Triangle({{0, 0}, {12, 0}, {0, 12}}, 0xFFFFFFFFu);
        else
            Triangle({{0, 0}, {0, 12}, {12, 0}}, 0xFFFFFFFFu);
        VertexBatch_Flush();
        std::vector<uint32_t> out;
        // Pixel (2, 2) lies inside the triangle in either corner order, so culling alone decides
        // whether it is white or black.
        ASSERT_TRUE(m_device->ReadTexture(target, 2, 2, 1, 1, out));
        EXPECT_EQ(out[0], clockwise ? 0xFF000000u : 0xFFFFFFFFu) << clockwise;
    }
    // The frame is made current again before the target's texture is released.
    m_device->SetRenderTarget(0, 0);
    m_device->ReleaseTexture(target);
}

TEST_F(GpuStateReadBackTest, PointAndLinearFilteringOfTwoTexels)
{
    const uint32_t texels[2] = {0xFFFF0000u, 0xFF0000FFu};
    // Built by hand around a device texture, so the test itself must release that texture at the
    // end.
    PlatformTexture texture;
    texture.width = 2, texture.height = 1;
    texture.texture = m_device->CreateTexture(2, 1, false);
    ASSERT_TRUE(m_device->UploadTexture(texture.texture, 0, 0, 2, 1, texels));

    for (bool linear : {false, true}) {
        CGpuState::Reset();
        // Repeating would let linear filtering at the right edge mix in the red texel from the
        // left. Clamped, pixel 7 stays pure blue.
        CGpuState::SetRepeatAllSamplers(false);
        CGpuState::SetFilterAllSamplers(linear);
        Clear();
        TexturedRect(&texture, 0, 0, 8, 4);
        // Pixel 3's centre lies at u = 3.5 / 8: three eighths of the way from
        // texel 0's centre to texel 1's.
        const uint32_t got = Pixel(3, 1);
        // At three eighths, red is 255 x 5/8, about 159 or 0x9F, and blue 255 x 3/8, about 96 or
        // 0x60. Point filtering takes texel 0, since 3.5 / 8 is below one half.
        const uint32_t expected = linear ? 0xFF9F0060u : 0xFFFF0000u;
        EXPECT_TRUE(Near(got, expected)) << (linear ? "linear " : "point ") << Hex(got);
        EXPECT_TRUE(Near(Pixel(7, 1), 0xFF0000FFu)) << Hex(Pixel(7, 1));
    }
    m_device->ReleaseTexture(texture.texture);
}

} // namespace

}  // namespace GpuState_ReadBack_test
