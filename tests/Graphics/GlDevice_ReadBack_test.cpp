/*
 * Draws, clears, uploads and copies on an off-screen GL device, then reads pixels back and
 * compares them with exact colours. The fixture opens a 64 x 48 frame with full alpha and depth 0
 * for each test, and a class derived from it repeats the page quad test for several ways of
 * feeding vertices. A page quad goes from a texture through the texture list and a page item into
 * the vertex batch. The batch has to be flushed before a read back, and before the shader or
 * target it was meant for is changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/PageQuad.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"

namespace GlDevice_ReadBack_test {

namespace {

// Unequal sides, so that width and height taken for each other would show.
constexpr int kWidth = 64, kHeight = 48;

// An off-screen GL device (EGL on Mesa) installed for one test.
class GlDeviceTest : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        // A failed open leaves SetUp here; googletest then skips the test body but still runs
        // TearDown.
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kWidth, kHeight));
        Draw_SetAlpha(1.0f);
        Draw_SetDepth(0.0f);
    }
    void TearDown() override
    {
        // The method is set outside the fixture and would outlast the test, so a parameterised
        // test's choice is undone here.
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        CloseDevice();
    }
};

const uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, Y = 0xFFFFFF00u;
// Four 2 x 2 blocks, red and green above blue and yellow: an upside-down image starts with blue, a
// mirrored one with green, and swapped rows and columns trade green for blue.
const uint32_t kTexels[16] = {R, R, G, G, R, R, G, G, B, B, Y, Y, B, B, Y, Y};

// A shader pair compiles, reports its uniforms and samplers by name, takes
// values and draws with them; a broken pair gives no shader and the
// driver's text.
TEST_F(GlDeviceTest, ShaderPairsCompileListAndSet)
{
    std::string errors;
    // The vertex half is valid, so the failure has to come from the undeclared name in the
    // fragment half.
    EXPECT_EQ(m_device->CompileShaderPair("void main() { gl_Position = vec4(0.0); }", "void main() { nonsense; }", errors),
              0u);
    EXPECT_FALSE(errors.empty());

    const char* vertex = "layout(location = 0) in vec3 a_position;\n"
                         "void main() { gl_Position = vec4(a_position, 1.0); }\n";
    // Over a white texture the product is u_colour itself, and using both uniforms keeps the GLSL
    // compiler from dropping either from the list.
    const char* fragment = "uniform vec4 u_colour;\nuniform sampler2D u_base;\nout vec4 o_colour;\n"
                           "void main() { o_colour = u_colour * texture(u_base, vec2(0.5)); }\n";
    const GpuShader shader = m_device->CompileShaderPair(vertex, fragment, errors);
    ASSERT_NE(shader, 0u) << errors;
    // Location 0 is a valid one, so -1 stands for a uniform that was not listed.
    int colour = -1;
    bool sampler = false;
    for (const GpuShaderConstant& c : m_device->ShaderConstants(shader)) {
        if (c.name == "u_colour") {
            colour = c.location;
            EXPECT_FALSE(c.sampler);
            EXPECT_EQ(c.columns, 4);
        }
        // Stays false both when u_base is missing and when it is listed but not as a sampler, so
        // one check below covers both.
        if (c.name == "u_base") sampler = c.sampler;
    }
    ASSERT_GE(colour, 0);
    EXPECT_TRUE(sampler);

    m_device->BeginFrame();
    m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
    const GpuTexture white = m_device->CreateTexture(1, 1, false);
    const uint32_t whitePixel = 0xFFFFFFFFu;
    ASSERT_TRUE(m_device->UploadTexture(white, 0, 0, 1, 1, &whitePixel));
    PlatformTexture whiteTexture;
    whiteTexture.texture = white;
    m_device->BindShader(shader);
    const float green[4] = {0, 1, 0, 1};
    m_device->SetShaderFloats(colour, green, 4);
    // A strip over the whole target in clip coordinates.
    auto* v = static_cast<float*>(VertexBatch_Reserve(5, &whiteTexture, 16, 4));
    // Bottom left, top left, bottom right, top right: in this order the strip's two triangles fill
    // the clip square.
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        // A vertex is 16 bytes, three floats and a packed colour, so i = 2 writes its position at
        // v[8] to v[10] and its colour at index 11.
        v[i * 4 + 0] = corners[i][0], v[i * 4 + 1] = corners[i][1], v[i * 4 + 2] = 0.5f;
        reinterpret_cast<uint32_t*>(v)[i * 4 + 3] = 0xFFFFFFFFu;
    }
    // Draws while the shader is still bound; flushed after BindShader(0), the strip would not go
    // through it.
    VertexBatch_Flush();
    m_device->BindShader(0);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(m_device->ReadTexture(0, 30, 20, 1, 1, pixels));
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    m_device->ReleaseShader(shader);
    m_device->ReleaseTexture(white);
}

class GlDeviceMethodTest : public GlDeviceTest, public ::testing::WithParamInterface<int> {};

// A 4 x 4 texture of four colours drawn at (10, 10) with point filtering
// covers pixels 10-13 exactly, texel for pixel, top row first.
TEST_P(GlDeviceMethodTest, PageQuadLandsTexelsOnPixels)
{
    // Chosen before anything is reserved, so the whole quad goes through the method under test.
    VertexBatch_SetMethod(GetParam());
    const uint32_t* texels = kTexels;
    auto* texture = new PlatformTexture;
    texture->width = texture->height = 4;
    texture->texture = m_device->CreateTexture(4, 4, false);
    ASSERT_NE(texture->texture, 0u);
    ASSERT_TRUE(m_device->UploadTexture(texture->texture, 0, 0, 4, 4, texels));
    const int id = TextureList_Add(texture, 4, 4);

    TexturePageItem item{};
    // One value for each field in the order of the enum, ending with the texture's id in the list;
    // a new field needs a value here, as the loop below reads up to FieldCount.
    const int16_t fields[] = {0, 0, 4, 4, 0, 0, 4, 4, 4, 4, int16_t(id)};
    for (int f = 0; f < TexturePageItem::FieldCount; ++f) item.Set(TexturePageItem::Field(f), fields[f]);

    m_device->BeginFrame();
    SetOrthoProjection(kWidth, kHeight);
    m_device->Clear(GpuClear_Target | GpuClear_Depth, 0xFF000000u, 1.0f, 0);
    ASSERT_TRUE(PageQuad_Draw(&item, 10, 10));
    VertexBatch_Flush();
    VertexBatch_EndFrame();

    std::vector<uint32_t> frame;
    ASSERT_TRUE(m_device->ReadTexture(0, 0, 0, kWidth, kHeight, frame));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 10 && y < 14;
            // Rows run top first, four texels each: pixel (12, 11) expects texel 1 * 4 + 2 = 6,
            // which is green. Outside the quad the clear colour must be untouched, so a quad one
            // pixel too large fails too.
            const uint32_t expected = inside ? texels[(y - 10) * 4 + (x - 10)] : 0xFF000000u;
            const uint32_t got = frame[size_t(y) * kWidth + size_t(x)];
            // The count goes on past eight, but the messages stop there, so a wholly wrong frame
            // does not flood the log.
            if (got != expected && ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): 0x" << std::hex << got << " not 0x" << expected;
        }
    EXPECT_EQ(wrong, 0);
}

// Render targets keep their top row first: what is drawn into one reads
// back upright, and a copy onto the frame lands upright too.
TEST_F(GlDeviceTest, RenderTargetsReadAndCopyTopRowFirst)
{
    const GpuTexture source = m_device->CreateTexture(4, 4, false);
    ASSERT_TRUE(m_device->UploadTexture(source, 0, 0, 4, 4, kTexels));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(m_device->ReadTexture(source, 0, 0, 4, 4, pixels));
    EXPECT_EQ(pixels, std::vector<uint32_t>(kTexels, kTexels + 16));
    // Four texels from 2 would end at 6 in a texture 4 wide: a rectangle that leaves the texture
    // is refused, not clipped, and so is the negative start below.
    EXPECT_FALSE(m_device->ReadTexture(source, 2, 2, 4, 4, pixels));
    EXPECT_FALSE(m_device->UploadTexture(source, -1, 0, 4, 4, kTexels));

    const GpuTexture target = m_device->CreateTexture(16, 16, true);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(m_device->SetRenderTarget(0, target));
    m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
    // The target is 16 x 16: a projection of that size.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The negative y scale puts y = 0 at the top. With the half-pixel shift, y = 3 gives 1 + 1/16
    // - 6/16 = 0.6875, which is 2.5 pixels below the top edge.
    float p[16] = {2 / 16.0f, 0, 0, 0, 0, -2 / 16.0f, 0, 0, 0, 0, 1 / 32000.0f, 0, -1 - 1 / 16.0f, 1 + 1 / 16.0f, 0.5f, 1};
    m_device->SetTransform(GpuTransform_World, identity);
    m_device->SetTransform(GpuTransform_View, identity);
    m_device->SetTransform(GpuTransform_Projection, p);
    auto* texture = new PlatformTexture;
    texture->texture = source;
    const int id = TextureList_Add(texture, 4, 4);
    TexturePageItem item{};
    const int16_t fields[] = {0, 0, 4, 4, 0, 0, 4, 4, 4, 4, int16_t(id)};
    for (int f = 0; f < TexturePageItem::FieldCount; ++f) item.Set(TexturePageItem::Field(f), fields[f]);
    ASSERT_TRUE(PageQuad_Draw(&item, 2, 3));
    // Has to come before the frame is bound again, or the quad would be drawn there and not into
    // the target.
    VertexBatch_Flush();
    ASSERT_TRUE(m_device->ReadTexture(target, 2, 3, 4, 4, pixels));
    EXPECT_EQ(pixels, std::vector<uint32_t>(kTexels, kTexels + 16));

    ASSERT_TRUE(m_device->SetRenderTarget(0, 0));
    m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
    // Rectangles hold left, top, right and bottom, the last two exclusive: 2 to 6 and 3 to 7 is
    // the 4 x 4 block just drawn, copied without scaling.
    ASSERT_TRUE(m_device->StretchCopy(target, GpuRect{2, 3, 6, 7}, 0, GpuRect{20, 30, 24, 34}));
    ASSERT_TRUE(m_device->ReadTexture(0, 20, 30, 4, 4, pixels));
    EXPECT_EQ(pixels, std::vector<uint32_t>(kTexels, kTexels + 16));
    // The source ends at 20, past the target's 16, so the copy is refused although the destination
    // fits.
    EXPECT_FALSE(m_device->StretchCopy(target, GpuRect{10, 10, 20, 20}, 0, GpuRect{0, 0, 4, 4}));
}

// Targets 1-3 take colour render targets only, each texture once; a copy
// into target 0 stays out of them.
TEST_F(GlDeviceTest, ExtraTargetsTakeColourTargetsAndStayOutOfCopies)
{
    // Four targets make 0 to 3 the valid indices, which is why 4 and -1 are refused below.
    EXPECT_EQ(m_device->Caps().renderTargets, 4);
    const GpuTexture first = m_device->CreateTexture(8, 8, true), second = m_device->CreateTexture(8, 8, true);
    const GpuTexture plain = m_device->CreateTexture(8, 8, false);
    // Created as a render target like the colour ones, so its refusal below rests on the format
    // and not on the flag.
    const GpuTexture depth = m_device->CreateTextureOfFormat(8, 8, true, 7);
    ASSERT_TRUE(first && second && plain && depth);
    ASSERT_TRUE(m_device->SetRenderTarget(0, first));
    EXPECT_FALSE(m_device->SetRenderTarget(1, plain));
    EXPECT_FALSE(m_device->SetRenderTarget(1, depth));
    EXPECT_FALSE(m_device->SetRenderTarget(1, first)) << "already target 0";
    EXPECT_FALSE(m_device->SetRenderTarget(4, second));
    EXPECT_FALSE(m_device->SetRenderTarget(-1, second));
    // Also shows that the refused calls left target 1 free and second unbound.
    ASSERT_TRUE(m_device->SetRenderTarget(1, second));
    EXPECT_FALSE(m_device->SetRenderTarget(2, second)) << "already target 1";

    // A clear reaches every bound target; a copy only the one it names.
    m_device->Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
    const std::vector<uint32_t> red(64, R);
    ASSERT_TRUE(m_device->UploadTexture(plain, 0, 0, 8, 8, red.data()));
    ASSERT_TRUE(m_device->StretchCopy(plain, GpuRect{0, 0, 8, 8}, first, GpuRect{0, 0, 8, 8}));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(m_device->ReadTexture(first, 4, 4, 1, 1, pixels));
    EXPECT_EQ(pixels[0], R);
    // Black from the clear proves both halves: the clear reached target 1, and the red copy into
    // target 0 did not.
    ASSERT_TRUE(m_device->ReadTexture(second, 4, 4, 1, 1, pixels));
    EXPECT_EQ(pixels[0], 0xFF000000u);

    // Unbound again, target 1 takes no more clears.
    ASSERT_TRUE(m_device->SetRenderTarget(1, 0));
    m_device->Clear(GpuClear_Target, 0xFFFFFFFFu, 1.0f, 0);
    ASSERT_TRUE(m_device->ReadTexture(second, 4, 4, 1, 1, pixels));
    EXPECT_EQ(pixels[0], 0xFF000000u);
    ASSERT_TRUE(m_device->ReadTexture(first, 4, 4, 1, 1, pixels));
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    // Goes back to the frame first, so that no texture is released while it is still bound as a
    // target.
    ASSERT_TRUE(m_device->SetRenderTarget(0, 0));
    for (GpuTexture t : {first, second, plain, depth}) m_device->ReleaseTexture(t);
}

// Runs the page quad test once for each method listed; a further method is tested only when it is
// added here.
INSTANTIATE_TEST_SUITE_P(Methods, GlDeviceMethodTest,
                         ::testing::Values(VertexBufferMethod_Ring, VertexBufferMethod_Pool,
                                           VertexBufferMethod_UserPointer));

} // namespace

}  // namespace GlDevice_ReadBack_test
