// A render target's depth and stencil buffers on the GL device (EGL on
// Mesa), frame after frame: a clear that would write what the buffer
// already holds is dropped, so every clear after a draw that wrote the
// buffer, or after a clear of part of it, must still reach it. The buffer
// is made when a draw first tests depth or stencil: drawing and clearing
// before that must leave it as a buffer made with the target would be.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/GlDeviceFixture.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"

namespace GlDevice_DepthClears_test {

namespace {

// Device render states.
enum : uint32_t {
    kDepthTest = 7, kDepthWrite = 14, kDepthFunc = 23, kStencilTest = 52, kStencilFail = 53, kStencilDepthFail = 54,
    kStencilPass = 55, kStencilFunc = 56, kStencilRef = 57, kColourWrite = 168
};
enum : uint32_t { kKeep = 1, kReplace = 3, kLess = 2, kEqual = 3, kLessEqual = 4, kGreater = 5, kAlways = 8 };
constexpr int kSize = 8;

class GlDepthClears : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(16, 16));
        m_target = D3DTexture_Create(kSize, kSize, 1, PlatformTexture_RenderTargetFlag, 6);
        ASSERT_NE(m_target, nullptr);
        ASSERT_TRUE(RenderTarget_Set(0, m_target));
        m_device->BindTexture(0, 0);
        m_device->SetFvf(GpuFvf_XyzRhw | GpuFvf_Diffuse);
    }
    void TearDown() override
    {
        m_device->SetRenderState(kDepthTest, 0);
        m_device->SetRenderState(kStencilTest, 0);
        m_device->SetRenderState(kColourWrite, 15);
        RenderTarget_PopAll();
        if (m_target) D3DTexture_Free(m_target);
        PlatformTexture_ResetState();
        CGpuState::Reset();
        CloseDevice();
    }
    // The target as a whole, or its left half.
    void Viewport(bool whole)
    {
        GpuViewport v;
        v.width = whole ? kSize : kSize / 2;
        v.height = kSize;
        m_device->SetViewport(v);
    }
    // A quad over the whole target at depth z.
    void Quad(float z, uint32_t colour)
    {
        struct Vertex {
            float x, y, z, rhw;
            uint32_t colour;
        };
        const Vertex v[4] = {{0, 0, z, 1, colour}, {kSize, 0, z, 1, colour}, {0, kSize, z, 1, colour},
                             {kSize, kSize, z, 1, colour}};
        m_device->DrawPrimitiveUp(5, 2, v, sizeof(Vertex));
    }
    uint32_t Pixel(int x, int y)
    {
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device->ReadTexture(m_target->texture, x, y, 1, 1, out));
        return out.empty() ? 0 : out[0];
    }
    std::vector<uint32_t> Pixels(const PlatformTexture* t)
    {
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device->ReadTexture(t->texture, 0, 0, kSize, kSize, out));
        return out;
    }
    void DepthTest(bool on)
    {
        m_device->SetRenderState(kDepthTest, on ? 1 : 0);
        m_device->SetRenderState(kDepthWrite, 1);
        m_device->SetRenderState(kDepthFunc, kLessEqual);
    }

    PlatformTexture* m_target = nullptr;
};

// Each frame clears colour and depth (twice: the second finds the buffer
// settled and is dropped) and draws at a depth behind the last frame's:
// only a depth buffer cleared in every frame lets it through.
TEST_F(GlDepthClears, EveryFrameDrawsBehindTheLastOneAfterItsClear)
{
    DepthTest(true);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const uint32_t colour = 0xFF000000u | uint32_t(0x203040 * (frame + 1));
        m_device->Clear(GpuClear_Target | GpuClear_Depth | GpuClear_Stencil, 0xFF000000u, 1.0f, 0);
        m_device->Clear(GpuClear_Depth | GpuClear_Stencil, 0, 1.0f, 0);
        Quad(frame % 2 ? 0.7f : 0.3f, colour);
        EXPECT_EQ(Pixel(1, 1), colour);
        EXPECT_EQ(Pixel(kSize - 1, kSize - 1), colour);
    }
}

// The stencil likewise: each frame draws where the stencil is 0, then marks
// the whole target 1 without drawing colour; only a stencil cleared again
// in the next frame lets that frame's colour through.
TEST_F(GlDepthClears, EveryFrameFindsTheStencilClearedAfterTheLastMarkedIt)
{
    m_device->SetRenderState(kStencilTest, 1);
    m_device->SetRenderState(kStencilFail, kKeep);
    m_device->SetRenderState(kStencilDepthFail, kKeep);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const uint32_t colour = 0xFF000000u | uint32_t(0x102030 * (frame + 1));
        m_device->Clear(GpuClear_Target | GpuClear_Stencil, 0xFF000000u, 1.0f, 0);
        m_device->SetRenderState(kStencilFunc, kEqual);
        m_device->SetRenderState(kStencilRef, 0);
        m_device->SetRenderState(kStencilPass, kKeep);
        Quad(0.5f, colour);
        m_device->SetRenderState(kStencilFunc, kAlways);
        m_device->SetRenderState(kStencilRef, 1);
        m_device->SetRenderState(kStencilPass, kReplace);
        m_device->SetRenderState(kColourWrite, 0);
        Quad(0.5f, 0xFFFFFFFFu);
        m_device->SetRenderState(kColourWrite, 15);
        EXPECT_EQ(Pixel(4, 4), colour);
    }
}

// A clear of part of the target leaves the buffer unsettled: the next clear
// of the whole must still write all of it, whichever value the part got.
TEST_F(GlDepthClears, AClearOfPartOfTheTargetDoesNotSettleTheWhole)
{
    const struct {
        const char* name;
        bool drawFirst;   // a draw at 0.2 over the whole target before the part's clear
        float partDepth;  // the left half's clear
    } cases[] = {{"a drawn buffer, its left half cleared to the far plane", true, 1.0f},
                 {"a settled buffer, its left half cleared to the near plane", false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DepthTest(true);
        Viewport(true);
        m_device->Clear(GpuClear_Target | GpuClear_Depth, 0xFF000000u, 1.0f, 0);
        if (c.drawFirst) Quad(0.2f, 0xFF0000FFu);
        Viewport(false);
        m_device->Clear(GpuClear_Depth, 0, c.partDepth, 0);
        Viewport(true);
        m_device->Clear(GpuClear_Target | GpuClear_Depth, 0xFF000000u, 1.0f, 0);
        Quad(0.5f, 0xFF00FF00u);
        EXPECT_EQ(Pixel(1, 4), 0xFF00FF00u) << "left half";
        EXPECT_EQ(Pixel(kSize - 2, 4), 0xFF00FF00u) << "right half";
    }
}

// One script's drawing into two targets: one that first draws flat (no
// depth or stencil test) and clears, then turns the tests on; the other the
// same but with its buffer made at the start, by a draw that tests depth and
// stencil and writes the far plane and stencil 0 over it. From the first tested draw on, depth and
// stencil act alike in both: as if cleared to the far plane and stencil 0
// when the target was made, and holding every clear made before.
TEST_F(GlDepthClears, ABufferMadeAtTheFirstTestedDrawHoldsWhatOneMadeWithTheTargetWould)
{
    struct Step {
        enum Kind { Flat, Tested, ClearWhole, ClearLeft } kind;
        float z = 0;
        uint32_t colour = 0;
        uint32_t func = kLessEqual;  // depth comparison of a tested draw
        uint32_t stencil = 0;        // a clear's stencil; a tested draw's reference (0: no stencil test)
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"new buffer: at the far plane",
         {{Step::Flat, 0.9f, 0xFF102030u},
          {Step::Tested, 0.5f, 0xFFFF0000u, kGreater},
          {Step::Tested, 0.7f, 0xFF00FF00u, kLess},
          {Step::Tested, 0.3f, 0xFF0000FFu, kGreater}}},
        {"flat draws write no depth",
         {{Step::Flat, 0.1f, 0xFF102030u}, {Step::Flat, 0.2f, 0xFF203040u}, {Step::Tested, 0.5f, 0xFFFF0000u}}},
        {"a whole clear before the first tested draw",
         {{Step::ClearWhole, 0.25f, 0xFF000000u}, {Step::Flat, 0.1f, 0xFF102030u},
          {Step::Tested, 0.5f, 0xFFFF0000u}, {Step::Tested, 0.2f, 0xFF00FF00u}}},
        {"a clear of the left half before the first tested draw",
         {{Step::ClearWhole, 0.75f, 0xFF000000u}, {Step::ClearLeft, 0.0f, 0}, {Step::Tested, 0.5f, 0xFFFF0000u}}},
        {"a stencil clear before the first tested draw",
         {{Step::ClearWhole, 1.0f, 0xFF000000u, kLessEqual, 7}, {Step::Tested, 0.5f, 0xFFFF0000u, kAlways, 7},
          {Step::Tested, 0.5f, 0xFF00FF00u, kAlways, 3}}},
    };
    PlatformTexture* early = D3DTexture_Create(kSize, kSize, 1, PlatformTexture_RenderTargetFlag, 6);
    ASSERT_NE(early, nullptr);
    m_device->SetRenderState(kStencilFail, kKeep);
    m_device->SetRenderState(kStencilDepthFail, kKeep);
    m_device->SetRenderState(kStencilPass, kKeep);
    m_device->SetRenderState(kStencilFunc, kEqual);
    const auto run = [&](PlatformTexture* target, bool madeEarly, const std::vector<Step>& steps) {
        RenderTarget_PopAll();
        EXPECT_TRUE(RenderTarget_Set(0, target));
        Viewport(true);
        if (madeEarly) {
            // Made (or, for the next case, reset) as new: far plane, stencil 0.
            m_device->SetRenderState(kDepthTest, 1);
            m_device->SetRenderState(kDepthWrite, 1);
            m_device->SetRenderState(kDepthFunc, kAlways);
            m_device->SetRenderState(kStencilTest, 1);
            m_device->SetRenderState(kStencilFunc, kAlways);
            m_device->SetRenderState(kStencilRef, 0);
            m_device->SetRenderState(kStencilPass, kReplace);
            m_device->SetRenderState(kColourWrite, 0);
            Quad(1.0f, 0xFFFFFFFFu);
            m_device->SetRenderState(kColourWrite, 15);
            m_device->SetRenderState(kStencilFunc, kEqual);
            m_device->SetRenderState(kStencilPass, kKeep);
        }
        m_device->SetRenderState(kDepthTest, 0);
        m_device->SetRenderState(kStencilTest, 0);
        m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Flat:
            case Step::Tested:
                m_device->SetRenderState(kDepthTest, s.kind == Step::Tested);
                m_device->SetRenderState(kDepthWrite, 1);
                m_device->SetRenderState(kDepthFunc, s.func);
                m_device->SetRenderState(kStencilTest, s.kind == Step::Tested && s.stencil != 0);
                m_device->SetRenderState(kStencilRef, s.stencil);
                Quad(s.z, s.colour);
                break;
            case Step::ClearWhole:
            case Step::ClearLeft:
                Viewport(s.kind == Step::ClearWhole);
                m_device->Clear(GpuClear_Depth | GpuClear_Stencil | (s.colour ? GpuClear_Target : 0u), s.colour,
                                s.z, s.stencil);
                Viewport(true);
                break;
            }
        }
        m_device->SetRenderState(kDepthTest, 0);
        m_device->SetRenderState(kStencilTest, 0);
        RenderTarget_PopAll();
        return Pixels(target);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTexture* late = D3DTexture_Create(kSize, kSize, 1, PlatformTexture_RenderTargetFlag, 6);
        ASSERT_NE(late, nullptr);
        const std::vector<uint32_t> want = run(early, true, c.steps), got = run(late, false, c.steps);
        EXPECT_EQ(got, want);
        D3DTexture_Free(late);
    }
    // The cases' own outcomes at the middle row, so that both targets cannot
    // be wrong alike: the left and right pixel.
    const uint32_t expected[][2] = {{0xFF00FF00u, 0xFF00FF00u},
                                    {0xFFFF0000u, 0xFFFF0000u},
                                    {0xFF00FF00u, 0xFF00FF00u},
                                    {0xFF000000u, 0xFFFF0000u},
                                    {0xFFFF0000u, 0xFFFF0000u}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<uint32_t> pixels = run(early, true, cases[i].steps);
        ASSERT_EQ(pixels.size(), size_t(kSize * kSize));
        EXPECT_EQ(pixels[size_t(4 * kSize + 1)], expected[i][0]) << "left";
        EXPECT_EQ(pixels[size_t(4 * kSize + kSize - 2)], expected[i][1]) << "right";
    }
    D3DTexture_Free(early);
}

} // namespace

} // namespace GlDevice_DepthClears_test
