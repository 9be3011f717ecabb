// Drawing particle systems into the recording device: the built-in shape
// quads, the draw order, the end of a pass, blending and the depth queries
// of the room draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Graphics/BuiltinImage.h"
#include "Graphics/BuiltinImage_Shapes.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/Quad_Vertex.h"
#include "Particle/Particle.h"
#include "Particle/Particle_Draw.h"
#include "Particle/Particle_Shape.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace ParticleDraw_test {

namespace {

// Each test starts with one system and one square type of size 0.5. Shape images are 64 texels
// wide, so an unscaled particle reaches 64 x 0.5 / 2 = 16 to each side of its centre. That is why
// tests add 16 to the x of a first vertex to get the particle's position back.
class ParticleDrawTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the shape textures are made and
        // freed while its device is in place.
        CGraphicsTest::SetUp();
        BuiltinImage_RegisterTable();
        Particle_CreateTextures();
        Draw_SetDepth(0.0f);
        m_system = ParticleSystem_Create(-1, true);
        m_type = ParticleType_Create();
        ParticleType_SetShape(m_type, ParticleShape_Square);
        ParticleType_SetSize(m_type, 0.5f, 0.5f, 0, 0);
    }
    void TearDown() override
    {
        Particle_FreeShapeTextures();
        CGraphicsTest::TearDown();
    }
    // The vertices drawn since the last call.
    std::vector<QuadVertex> Drawn()
    {
        // Quads still waiting in the batch have not reached the device, so without the flush they
        // would be missing here and turn up in a later call.
        VertexBatch_Flush();
        std::vector<QuadVertex> out;
        for (const GpuCall& d : m_device.Draws()) {
            // A recorded draw keeps its vertices as raw bytes. They are copied onto the end of the
            // list, so quads from several batches come out in drawing order.
            const size_t n = d.bytes.size() / sizeof(QuadVertex), at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, d.bytes.data(), n * sizeof(QuadVertex));
        }
        // The number of batches has to be saved before the calls are cleared; tests read it to see
        // how often the batch was broken.
        m_draws = m_device.Draws().size();
        m_device.ClearCalls();
        return out;
    }
    int32_t m_system = -1, m_type = -1;
    size_t m_draws = 0;
};

TEST_F(ParticleDrawTest, BuiltInShapesAreSixVerticesRoundTheTruncatedCentre)
{
    // The colour has red in its low byte, while the vertex holds alpha in the top byte and red
    // below it. Alpha 0.5 x 255 = 127.5 is cut to 127, hence 0x7F.
    ParticleType_SetColour1(m_type, 0x0000FF);
    ParticleType_SetAlpha1(m_type, 0.5f);
    ParticleType_SetScale(m_type, 2, 1);
    ParticleSystem_SetPosition(m_system, 100, 200);
    // Adding the system's position gives 110.7 and 220.2. The centre is cut to whole numbers;
    // rounding would put x at 111 and shift the quad by one.
    ParticleSystem_CreateParticles(m_system, 10.7f, 20.2f, m_type, 1);
    ParticleSystem_Draw(m_system);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // Centre (110, 220); half sizes 32 x 2 x 0.5 and 32 x 1 x 0.5.
    const float xs[6] = {78, 142, 142, 142, 78, 78}, ys[6] = {204, 204, 236, 236, 236, 204};
    // The six vertices are two triangles: top left, top right, bottom right, then bottom right,
    // bottom left, top left. The texture coordinates follow the same corners and cover the whole
    // image.
    const float us[6] = {0, 1, 1, 1, 0, 0}, vs[6] = {0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[size_t(i)].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].y, ys[i]) << i;
        EXPECT_EQ(v[size_t(i)].u, us[i]);
        EXPECT_EQ(v[size_t(i)].v, vs[i]);
        EXPECT_EQ(v[size_t(i)].colour, 0x7FFF0000u) << "red at alpha byte 127";
    }
}

TEST_F(ParticleDrawTest, TinyAnglesDrawUnrotatedAndLargerOnesTurn)
{
    // The corner is compared exactly, 50 - 16 = 34, which holds only if such a small angle is
    // treated as no rotation at all.
    ParticleType_SetOrientation(m_type, 0.00005f, 0.00005f, 0, 0, false);
    ParticleSystem_CreateParticles(m_system, 50, 50, m_type, 1);
    ParticleSystem_Draw(m_system);
    std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 34);
    EXPECT_EQ(v[0].y, 34);

    // The first particle is cleared so that the six vertices come from one created at 90 degrees.
    // Its corners are compared with a tolerance because sine and cosine leave small rounding
    // errors.
    ParticleType_SetOrientation(m_type, 90, 90, 0, 0, false);
    ParticleSystem_ClearParticles(m_system);
    ParticleSystem_CreateParticles(m_system, 50, 50, m_type, 1);
    ParticleSystem_Draw(m_system);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // A quarter turn counter-clockwise: the top-left corner goes bottom-left.
    EXPECT_NEAR(v[0].x, 34, 1e-4);
    EXPECT_NEAR(v[0].y, 66, 1e-4);
}

TEST_F(ParticleDrawTest, DrawOrderAndTheEndOfAPass)
{
    // With six vertices per particle, vertex 0 belongs to the first one drawn and vertex 12 to the
    // third.
    for (float x : {10.0f, 20.0f, 30.0f}) ParticleSystem_CreateParticles(m_system, x, 0, m_type, 1);
    ParticleSystem_SetDrawOrder(m_system, false);
    ParticleSystem_Draw(m_system);
    std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(v[0].x + 16, 30) << "newest first";
    EXPECT_EQ(v[12].x + 16, 10);

    // A particle of life 0 (never updated) ends the pass where it stands.
    const int32_t brief = ParticleType_Create();
    ParticleType_SetShape(brief, ParticleShape_Square);
    ParticleType_SetLife(brief, 0, 0);
    // The brief particle is fourth of five. Oldest first, three quads are drawn before it; newest
    // first, only the one at 50 is. Whatever lies beyond it in the chosen order is not drawn.
    ParticleSystem_CreateParticles(m_system, 40, 0, brief, 1);
    ParticleSystem_CreateParticles(m_system, 50, 0, m_type, 1);
    ParticleSystem_SetDrawOrder(m_system, true);
    ParticleSystem_Draw(m_system);
    EXPECT_EQ(Drawn().size(), 18u) << "the three before it only";
    ParticleSystem_SetDrawOrder(m_system, false);
    ParticleSystem_Draw(m_system);
    EXPECT_EQ(Drawn().size(), 6u) << "the newest only";

    // A shape outside 0..13 ends the pass too; a missing type is skipped.
    ParticleSystem_ClearParticles(m_system);
    // The order is gone, square, odd, square, and one quad is expected. If a missing type ended
    // the pass there would be none, and if the odd shape were merely skipped there would be two.
    const int32_t gone = ParticleType_Create(), odd = ParticleType_Create();
    ParticleType_SetShape(odd, 14);
    ParticleSystem_CreateParticles(m_system, 0, 0, gone, 1);
    ParticleSystem_CreateParticles(m_system, 0, 0, m_type, 1);
    ParticleSystem_CreateParticles(m_system, 0, 0, odd, 1);
    ParticleSystem_CreateParticles(m_system, 0, 0, m_type, 1);
    // The type is destroyed only after its particle exists, which leaves a particle whose type can
    // no longer be found.
    ParticleType_Destroy(gone);
    ParticleSystem_SetDrawOrder(m_system, true);
    ParticleSystem_Draw(m_system);
    EXPECT_EQ(Drawn().size(), 6u);
}

TEST_F(ParticleDrawTest, AdditiveTypesSwitchBlendingAndEveryPassEndsNormal)
{
    const int32_t glow = ParticleType_Create();
    ParticleType_SetShape(glow, ParticleShape_Square);
    ParticleType_SetBlend(glow, true);
    // Five particles in three runs, two normal, two additive and one normal, make 5 x 6 = 30
    // vertices in three batches.
    ParticleSystem_CreateParticles(m_system, 0, 0, m_type, 2);
    ParticleSystem_CreateParticles(m_system, 0, 0, glow, 2);
    ParticleSystem_CreateParticles(m_system, 0, 0, m_type, 1);
    ParticleSystem_Draw(m_system);
    EXPECT_EQ(Drawn().size(), 30u);
    EXPECT_EQ(m_draws, 3u) << "a batch per change of blending, not per particle";
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DestBlend), 6u);

    // With additive particles alone, no normal one follows to switch the blending back, so the end
    // of the pass has to do it.
    ParticleSystem_ClearParticles(m_system);
    ParticleSystem_CreateParticles(m_system, 0, 0, glow, 1);
    ParticleSystem_Draw(m_system);
    Drawn();
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DestBlend), 6u) << "additive pass left normal blending";
    // An additive particle followed by one that ends the pass.
    const int32_t brief = ParticleType_Create();
    ParticleType_SetLife(brief, 0, 0);
    ParticleSystem_CreateParticles(m_system, 0, 0, brief, 1);
    ParticleSystem_Draw(m_system);
    Drawn();
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DestBlend), 6u);
}

TEST_F(ParticleDrawTest, DepthQueriesForTheRoomDraw)
{
    // The fixture's own system has to go first, or there would be a depth to report. -1e9 is the
    // answer when no system is left to draw.
    ParticleSystem_Destroy(m_system);
    EXPECT_EQ(ParticleSystem_MaxDrawDepth(), -1e9) << "no systems";
    // 10.004, 10.006 and 10.02 lie close together to test how near a depth must be to count as
    // equal: 0.006 away still matches 10, 0.02 away does not.
    const float depths[] = {10.004f, 10.006f, 10.02f, 500, -3};
    int32_t ids[5];
    for (int i = 0; i < 5; ++i) {
        ids[i] = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(ids[i], depths[i]);
        // Each system's particle sits 100 further right, so the x of a quad tells which system
        // drew it.
        ParticleSystem_CreateParticles(ids[i], float(i * 100), 0, m_type, 1);
    }
    ParticleSystem_SetAutoDraw(ids[3], false);
    EXPECT_FLOAT_EQ(float(ParticleSystem_MaxDrawDepth()), 10.02f) << "500 is not drawn automatically";
    // The next depth is the greatest one strictly below the argument among the systems drawn
    // automatically: after 10.02 comes 10.006, and after 10.004 comes -3.
    EXPECT_FLOAT_EQ(float(ParticleSystem_NextDrawDepth(depths[2])), 10.006f);
    EXPECT_FLOAT_EQ(float(ParticleSystem_NextDrawDepth(depths[0])), -3);
    EXPECT_EQ(ParticleSystem_NextDrawDepth(-3), -1e9);

    ParticleSystem_DrawAtDepth(10);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u) << "10.004 and 10.006, not 10.02";
    EXPECT_EQ(v[0].x + 16, 0);
    EXPECT_EQ(v[6].x + 16, 100);

    ParticleSystem_DrawIfAuto(ids[3]);
    EXPECT_TRUE(Drawn().empty());
    ParticleSystem_DrawIfAuto(ids[4]);
    EXPECT_EQ(Drawn().size(), 6u);
}

// A sprite type draws the frame its flags pick: the device sees exactly
// what drawing that frame of the sprite directly sends.
TEST_F(ParticleDrawTest, SpriteTypesPickTheirFrame)
{
    Draw_SetCullRect({0, 0, 200, 200});
    // The strip is 12 x 4 pixels, cut into three frames of 4 x 4 with the origin at (2, 2).
    std::vector<uint32_t> strip(4 * 3 * 4, 0xFFFFFFFFu);
    const int32_t sprite = Sprite_CreateEmpty();
    ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(strip.data(), 12, 4, 3, false, false, false, 2, 2, true));
    struct Case {
        // At age 2 a type that is not animated stays on frame 0. An animated one steps a frame per
        // update and reaches frame 2. A stretched one spreads its three frames over the life of 6,
        // so 2 x 3 / 6 = 1.
        bool animate, stretch;
        int32_t frame;
    } cases[] = {{false, false, 0}, {true, false, 2}, {true, true, 1}};
    for (const Case& c : cases) {
        ParticleType_SetSprite(m_type, sprite, c.animate, c.stretch, false);
        ParticleType_SetLife(m_type, 6, 6);
        ParticleSystem_ClearParticles(m_system);
        ParticleSystem_CreateParticles(m_system, 50, 60, m_type, 1);
        ParticleSystem_Update(m_system);
        ParticleSystem_Update(m_system);  // age 2 of 6
        // Empties the record, so that the vertices taken next come from this draw alone.
        Drawn();
        ParticleSystem_Draw(m_system);
        const std::vector<QuadVertex> particle = Drawn();
        // This must be read before the direct draws below, which bind their own frame's texture to
        // the same slot.
        const GpuTexture particleTexture = m_device.BoundTexture(0);
        // Each run-time frame has its own texture: the bound texture tells
        // the frame.
        auto direct = [&](int32_t frame) {
            Sprite_Get(sprite)->DrawExt(frame, 50, 60, 0.5f, 0.5f, 0, 0xFFFFFF, 1);
            const std::vector<QuadVertex> v = Drawn();
            EXPECT_EQ(v.size(), 6u);
            // The smaller count keeps the comparison inside v if the direct draw sent too little.
            // The particle's own six vertices are asserted before this lambda is first called.
            EXPECT_EQ(std::memcmp(particle.data(), v.data(), sizeof(QuadVertex) * std::min<size_t>(6, v.size())), 0);
            return m_device.BoundTexture(0);
        };
        ASSERT_EQ(particle.size(), 6u);
        EXPECT_EQ(particleTexture, direct(c.frame)) << c.frame;
        // The vertices match for the wrong frame as well, since each frame fills its whole texture
        // alike. Only the texture shows that the right one was picked.
        EXPECT_NE(particleTexture, direct((c.frame + 1) % 3)) << c.frame;
    }
    Draw_SetCullRect({0, 0, 1024, 768});
}

TEST(ParticleShapes, TheBuiltInBlockHoldsFourteenShapeImages)
{
    BuiltinImage_RegisterTable();
    size_t size = 0;
    // Last first: an image's pixels are made when it is first asked for,
    // whatever was asked before it, and stay put.
    std::vector<uint32_t> expected(64 * 64);
    for (int i = BuiltinShape_Count; i >= 1; --i) {
        // Images 1 to 14 are the shapes 0 to 13, hence i - 1 below. Each is a 16-byte header
        // starting with its tag, then 64 x 64 texels of four bytes.
        const uint8_t* data = BuiltinImage_Data(i, &size);
        ASSERT_NE(data, nullptr) << i;
        EXPECT_EQ(size, 16u + 64 * 64 * 4);
        EXPECT_EQ(std::memcmp(data, "RAW ", 4), 0);
        BuiltinImage_ShapePixels(i - 1, expected.data());
        EXPECT_EQ(std::memcmp(data + 16, expected.data(), 64 * 64 * 4), 0) << i;
        // Asking again must return the same address, so a pointer a caller already holds stays
        // valid.
        EXPECT_EQ(BuiltinImage_Data(i, &size), data);
    }
    // The overlay's font image: white texels, the alpha its bit.
    const uint8_t* font = BuiltinImage_Data(15, &size);
    ASSERT_EQ(size, 16u + 256 * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            uint32_t texel = 0;
            std::memcpy(&texel, font + 16 + (y * 256 + x) * 4, 4);
            // A clear bit still has white colour and differs in alpha only.
            ASSERT_EQ(texel, OverlayFont_TexelSet(x, y) ? 0xFFFFFFFFu : 0x00FFFFFFu) << x << ", " << y;
        }
    // Every shape is white with some coverage, the square fully.
    std::vector<uint32_t> pixels(64 * 64);
    for (int shape = 0; shape < BuiltinShape_Count; ++shape) {
        BuiltinImage_ShapePixels(shape, pixels.data());
        int covered = 0;
        // Alpha is the top byte, so this counts the texels that are not fully transparent.
        for (uint32_t p : pixels) covered += (p >> 24) > 0;
        EXPECT_GT(covered, 0) << shape;
        if (shape != ParticleShape_Sphere) {
            // The texel at row 32, column 32 must have white colour bits whatever its alpha. The
            // sphere is left out of this check.
            EXPECT_EQ(pixels[32 * 64 + 32] & 0xFFFFFF, 0xFFFFFFu) << shape;
        }
    }
    BuiltinImage_ShapePixels(ParticleShape_Square, pixels.data());
    for (uint32_t p : pixels) ASSERT_EQ(p, 0xFFFFFFFFu);
}

} // namespace

}  // namespace ParticleDraw_test
