// A colour clear of a whole render target on the GL device (EGL on Mesa)
// waits for the target's first use, and a second whole clear before then
// takes its place. Whatever comes next must find the clear made: a draw over
// part of the target, a clear of part of it, another target, a copy, a read.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/GlDeviceFixture.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Host/Host_GlDevice.h"

namespace GlDevice_WholeClears_test {

namespace {

constexpr int kSize = 8;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kGrey = 0xFF808080u;

class GlWholeClears : public CGlDeviceFixture<> {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(16, 16));
        for (PlatformTexture*& t : m_targets) {
            t = D3DTexture_Create(kSize, kSize, 1, PlatformTexture_RenderTargetFlag, 6);
            ASSERT_NE(t, nullptr);
        }
        ASSERT_TRUE(RenderTarget_Set(0, m_targets[0]));
        m_device->BindTexture(0, 0);
        m_device->SetFvf(GpuFvf_XyzRhw | GpuFvf_Diffuse);
    }
    void TearDown() override
    {
        Host_GlDeferWholeClears(true);
        RenderTarget_PopAll();
        for (PlatformTexture* t : m_targets)
            if (t) D3DTexture_Free(t);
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
    void Clear(uint32_t colour) { m_device->Clear(GpuClear_Target, colour, 1.0f, 0); }
    // A quad over the viewport's left half of the target.
    void LeftQuad(uint32_t colour)
    {
        struct Vertex {
            float x, y, z, rhw;
            uint32_t colour;
        };
        const float w = kSize / 2;
        const Vertex v[4] = {{0, 0, 0, 1, colour}, {w, 0, 0, 1, colour}, {0, kSize, 0, 1, colour}, {w, kSize, 0, 1, colour}};
        m_device->DrawPrimitiveUp(5, 2, v, sizeof(Vertex));
    }
    uint32_t Pixel(int target, int x, int y)
    {
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device->ReadTexture(m_targets[target]->texture, x, y, 1, 1, out));
        return out.empty() ? 0 : out[0];
    }

    PlatformTexture* m_targets[2] = {};
    using CGlDeviceFixture<>::m_device;
};

// Each sequence starts from a target cleared grey and read (so nothing
// waits), then ends in a read of the left and right halves of both targets.
TEST_F(GlWholeClears, WhatComesAfterAWholeClearFindsItMade)
{
    struct Case {
        const char* name;
        void (*steps)(GlWholeClears&);
        uint32_t left, right, other;  // the halves of target 0, all of target 1
        int dropped;                  // whole clears left out
    };
    const Case cases[] = {
        {"two whole clears: the second's colour", [](GlWholeClears& t) { t.Clear(kRed), t.Clear(kGreen); }, kGreen,
         kGreen, kGrey, 1},
        {"a draw over half after a whole clear",
         [](GlWholeClears& t) { t.Clear(kRed), t.LeftQuad(kBlue), t.Clear(kGreen), t.LeftQuad(kBlue); }, kBlue, kGreen,
         kGrey, 0},
        {"a clear of half after a whole clear",
         [](GlWholeClears& t) { t.Clear(kRed), t.Viewport(false), t.Clear(kBlue), t.Viewport(true); }, kBlue, kRed,
         kGrey, 0},
        {"another target cleared, then this one again",
         [](GlWholeClears& t) {
             t.Clear(kRed);
             ASSERT_TRUE(RenderTarget_Set(0, t.m_targets[1]));
             t.Clear(kBlue);
             ASSERT_TRUE(RenderTarget_Set(0, t.m_targets[0]));
         },
         kRed, kRed, kBlue, 0},
        {"a copy out of the cleared target",
         [](GlWholeClears& t) {
             t.Clear(kRed);
             const GpuRect whole{0, 0, kSize, kSize};
             ASSERT_TRUE(t.m_device->StretchCopy(t.m_targets[0]->texture, whole, t.m_targets[1]->texture, whole));
             t.Clear(kGreen);
         },
         kGreen, kGreen, kRed, 0},
    };
    for (const bool defer : {true, false}) {
        Host_GlDeferWholeClears(defer);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (defer ? ", waiting" : ", at once"));
            ASSERT_TRUE(RenderTarget_Set(0, m_targets[1]));
            Viewport(true);
            Clear(kGrey);
            ASSERT_TRUE(RenderTarget_Set(0, m_targets[0]));
            Clear(kGrey);
            Pixel(0, 0, 0);
            Pixel(1, 0, 0);
            const uint64_t before = Host_GlDroppedClears();
            c.steps(*this);
            EXPECT_EQ(Pixel(0, 1, 3), c.left);
            EXPECT_EQ(Pixel(0, kSize - 2, 3), c.right);
            EXPECT_EQ(Pixel(1, 1, 3), c.other);
            EXPECT_EQ(Pixel(1, kSize - 2, 3), c.other);
            EXPECT_EQ(Host_GlDroppedClears() - before, defer ? uint64_t(c.dropped) : 0u);
        }
    }
}

} // namespace

} // namespace GlDevice_WholeClears_test
