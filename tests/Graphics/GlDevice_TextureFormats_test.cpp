// Platform textures on the GL device (EGL on Mesa): 16-bit ARGB pixels keep
// their fields, and a render target tests depth against a buffer of its own.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"

namespace GlDevice_TextureFormats_test {

namespace {

// Creates platform textures on a 16 x 16 GL device and reads their pixels back to check format
// conversion and depth testing. Tests put their textures in m_made, so TearDown frees them even
// after a failed assertion. It pops the render targets before freeing the textures and closes the
// device last.
class GlTextureFormats : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(16, 16));
    }
    void TearDown() override
    {
        RenderTarget_PopAll();
        for (PlatformTexture* t : m_made) D3DTexture_Free(t);
        PlatformTexture_ResetState();
        CGpuState::Reset();
        CloseDevice();
    }
    std::vector<PlatformTexture*> m_made;
};

TEST_F(GlTextureFormats, SixteenBitPixelsKeepTheirFields)
{
    PlatformTexture* t = D3DTexture_Create(2, 1, 1, 0, 11);
    ASSERT_NE(t, nullptr);
    m_made.push_back(t);
    const uint16_t pixels[2] = {0x1234, 0xF0A5};  // A4R4G4B4
    ASSERT_TRUE(D3DTexture_Upload(t, 0, 2, 1, pixels));
    std::vector<uint32_t> out;
    ASSERT_TRUE(m_device->ReadTexture(t->texture, 0, 0, 2, 1, out));
    // A four-bit field widens by repeating its digit: 0x1234 has alpha 1, red 2, green 3, blue 4
    // and reads as 11 22 33 44.
    EXPECT_EQ(out, (std::vector<uint32_t>{0x11223344u, 0xFF00AA55u}));
}

TEST_F(GlTextureFormats, RenderTargetsTestDepthAgainstTheirOwnBuffer)
{
    PlatformTexture* target = D3DTexture_Create(8, 8, 1, PlatformTexture_RenderTargetFlag, 6);
    ASSERT_NE(target, nullptr);
    m_made.push_back(target);
    ASSERT_TRUE(RenderTarget_Set(0, target));
    m_device->Clear(GpuClear_Target | GpuClear_Depth | GpuClear_Stencil, 0xFF000000u, 1.0f, 0);
    m_device->SetRenderState(7, 1);   // depth test
    m_device->SetRenderState(14, 1);  // depth write
    m_device->SetRenderState(23, 4);  // less or equal
    m_device->BindTexture(0, 0);
    m_device->SetFvf(GpuFvf_XyzRhw | GpuFvf_Diffuse);
    // The layout must match the vertex format set above: four floats, then the colour, 20 bytes in
    // all. Positions are already in target pixels.
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    auto quad = [&](float z, uint32_t colour) {
        const Vertex v[4] = {{0, 0, z, 1, colour}, {8, 0, z, 1, colour}, {0, 8, z, 1, colour}, {8, 8, z, 1, colour}};
        // Four corners make two triangles as a strip, in the order top left, top right, bottom
        // left, bottom right.
        m_device->DrawPrimitiveUp(5, 2, v, sizeof(Vertex));
    };
    quad(0.2f, 0xFFFF0000u);
    // Depth 0.8 fails less-or-equal against the stored 0.2. Without a working depth buffer this
    // later quad would cover the red one.
    quad(0.8f, 0xFF00FF00u);  // behind the first: hidden
    std::vector<uint32_t> out;
    ASSERT_TRUE(m_device->ReadTexture(target->texture, 4, 4, 1, 1, out));
    EXPECT_EQ(out[0], 0xFFFF0000u);
    m_device->SetRenderState(7, 0);
    RenderTarget_Set(0, nullptr);
}

} // namespace

}  // namespace GlDevice_TextureFormats_test
