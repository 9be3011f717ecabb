// The built-in program's lighting on the GL device: directional lights along
// their direction, point lights fading with distance and stopping at their
// range, and the ambient colour, on a white face read back from the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/GpuState.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"

namespace GlDevice_Lighting_test {

namespace {

constexpr int kSize = 32;

class GlLightingTest : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kSize, kSize));
        // Clip space straight through: x, y in -1..1, z in 0..1.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_device->SetTransform(GpuTransform_World, identity);
        m_device->SetTransform(GpuTransform_View, identity);
        m_device->SetTransform(GpuTransform_Projection, identity);
    }
    void TearDown() override
    {
        CloseDevice();
    }
    // A white face over the frame at z = 0.5 with normal (0, 0, -1); the
    // centre pixel as 0xAARRGGBB.
    uint32_t Face(uint32_t first = 0xFFFFFFFFu, uint32_t others = 0xFFFFFFFFu)
    {
        m_device->BeginFrame();
        m_device->Clear(GpuClear_Target | GpuClear_Depth, 0xFF000000u, 1.0f, 0);
        auto* v = static_cast<Vertex3D*>(VertexBatch_Reserve(4, nullptr, 36, 3));
        const float corners[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
        for (int i = 0; i < 3; ++i)
            v[i] = Vertex3D{corners[i][0], corners[i][1], 0.5f, 0, 0, -1, i == 0 ? first : others, 0, 0};
        VertexBatch_Flush();
        std::vector<uint32_t> pixel;
        EXPECT_TRUE(m_device->ReadTexture(0, kSize / 2, kSize / 2, 1, 1, pixel));
        return pixel.empty() ? 0 : pixel[0];
    }
};

TEST_F(GlLightingTest, DirectionalPointAndAmbientLight)
{
    CGpuState::SetRenderState(GpuRS_Lighting, 1);
    m_device->SetRenderState(GpuDRS_Ambient, 0);
    GpuLight along;
    along.type = 3;
    along.colour = 0xFFFFFFFFu;
    along.direction[2] = 1;
    m_device->SetLight(0, along);
    m_device->EnableLight(0, true);
    EXPECT_EQ(Face(), 0xFFFFFFFFu) << "lit head-on";
    along.colour = 0xFFFF8000u;
    m_device->SetLight(0, along);
    EXPECT_EQ(Face(), 0xFFFF8000u) << "the light's colour";
    along.direction[2] = -1;
    m_device->SetLight(0, along);
    EXPECT_EQ(Face(), 0xFF000000u) << "lit from behind";
    m_device->EnableLight(0, false);
    m_device->SetRenderState(GpuDRS_Ambient, 0x00808080u);
    EXPECT_EQ(Face(), 0xFF808080u) << "ambient alone";
    m_device->SetRenderState(GpuDRS_Ambient, 0);

    // A point light 1,000 units in front of the face, fading as
    // 1 / (1 + d / 1,000): half strength; nothing when the face lies beyond
    // its range.
    GpuLight point;
    point.type = 1;
    point.colour = 0xFFFFFFFFu;
    point.position[2] = -999.5f;
    point.range = 2000.0f;
    point.attenuation0 = 1.0f;
    point.attenuation1 = 1.0f / 1000.0f;
    m_device->SetLight(1, point);
    m_device->EnableLight(1, true);
    const uint32_t half = Face();
    EXPECT_NEAR(int(half & 0xFF), 128, 1);
    point.range = 900.0f;
    m_device->SetLight(1, point);
    EXPECT_EQ(Face(), 0xFF000000u);

    CGpuState::SetRenderState(GpuRS_Lighting, 0);
    EXPECT_EQ(Face(), 0xFFFFFFFFu) << "lighting off: the vertex colour";
}

// Flat shading and linear fog, each switched on and off again between draws
// of one frame: every draw gets the state it was given, whatever came before.
TEST_F(GlLightingTest, FlatShadingAndFogFollowTheStateOfEachDraw)
{
    const auto channel = [](uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Red first corner, blue others: flat takes the first corner's colour.
        CGpuState::SetRenderState(GpuRS_ShadeMode, 1);
        EXPECT_EQ(Face(0xFFFF0000u, 0xFF0000FFu), 0xFFFF0000u) << "flat";
        CGpuState::SetRenderState(GpuRS_ShadeMode, 2);
        const uint32_t smooth = Face(0xFFFF0000u, 0xFF0000FFu);
        EXPECT_GT(channel(smooth, 0), 0x40) << "smooth: blue blends in";
        EXPECT_LT(channel(smooth, 16), 0xC0) << "smooth: less red";

        // Linear fog from depth 0 to 1 halfway at the face's depth of 0.5:
        // white towards green.
        CGpuState::SetRenderState(GpuRS_FogColour, 0xFF00FF00u);
        CGpuState::SetRenderState(GpuRS_FogStart, GpuState_FloatBits(0.0f));
        CGpuState::SetRenderState(GpuRS_FogEnd, GpuState_FloatBits(1.0f));
        CGpuState::SetRenderState(GpuRS_FogTableMode, 3);
        CGpuState::SetRenderState(GpuRS_Fog, 1);
        const uint32_t fogged = Face();
        EXPECT_NEAR(channel(fogged, 16), 0x80, 1);
        EXPECT_EQ(channel(fogged, 8), 0xFF);
        EXPECT_NEAR(channel(fogged, 0), 0x80, 1);
        CGpuState::SetRenderState(GpuRS_Fog, 0);
        EXPECT_EQ(Face(), 0xFFFFFFFFu) << "fog off";
    }
}

} // namespace

}  // namespace GlDevice_Lighting_test
