// A render target's depth and stencil buffers on the GL device (EGL on
// Mesa), frame after frame: a clear that would write what the buffer
// already holds is dropped, so every clear after a draw that wrote the
// buffer, or after a clear of part of it, must still reach it.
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
enum : uint32_t { kKeep = 1, kReplace = 3, kEqual = 3, kLessEqual = 4, kAlways = 8 };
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

} // namespace

} // namespace GlDevice_DepthClears_test
