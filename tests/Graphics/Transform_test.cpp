// Stored matrices, the half-pixel offset, 3D mode and depth, the legacy
// projections, world transforms and their stack, and the matrix builders.
#include <gtest/gtest.h>

#include <cmath>

#include "Archive/GameHeader.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Mat4.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"
#include "GraphicsFixture.h"

namespace Transform_test {

namespace {

// Transforms, 3D mode, depth and the matrix stack are reached through free functions and outlive a
// test, so they are reset both before and after each one. The archive format is saved and put back
// instead, since its starting value isn't the fixture's to choose.
class TransformTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        m_newer = Archive_NewerFormat();
        Transform_ResetAll();
        Graphics_Reset3DMode();
        TransformStack_Clear();
    }
    void TearDown() override
    {
        Archive_SetNewerFormat(m_newer);
        Graphics_Reset3DMode();
        // What a depth reads back as depends on format and 3D mode, so both are settled before the
        // depth returns to 0.
        Draw_SetDepth(0);
        Transform_ResetAll();
        TransformStack_Clear();
        CGraphicsTest::TearDown();
    }
    bool m_newer = false;
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A point through a matrix with the division by w.
void Project(const float* m, float x, float y, float z, float& ox, float& oy)
{
    // Points are row vectors here: the translation sits in m[12] to m[14], and w comes from the
    // fourth column, m[3], m[7], m[11] and m[15]. A w of 0 isn't handled, so callers pass points
    // that a projection can show.
    const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
    ox = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
    oy = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
}

TEST_F(TransformTest, TheProjectionKeepsTheHalfPixelOffsetItWasStoredWith)
{
    Screen_SetViewport(0, 0, 640, 480);
    Transform_SetMatrix(Transform_Projection, kIdentity);
    float m[16];
    Transform_GetMatrix(Transform_Projection, m);
    // Clip space is 2 wide over 640 pixels, so a pixel is 2/640 and half a pixel 1/640. The height
    // gives 1/480 with the opposite sign, because clip y grows upwards.
    EXPECT_FLOAT_EQ(m[12], -1.0f / 640);
    EXPECT_FLOAT_EQ(m[13], 1.0f / 480);
    const std::vector<GpuCall> sets = m_device.CallsNamed("SetTransform");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].args[0], GpuTransform_Projection);
    // The first argument is the slot and the matrix follows it, so element 12 is argument 13.
    EXPECT_FLOAT_EQ(float(sets[0].args[1 + 12]), -1.0f / 640) << "the device gets the stored matrix";

    // Products follow every set; slots outside 0-4 read as zeros.
    Transform_SetMatrix(Transform_View, kIdentity);
    Transform_SetMatrix(Transform_World, kIdentity);
    Transform_GetMatrix(Transform_WorldViewProjection, m);
    // With view and world both the identity, the product equals the stored projection and so
    // carries its offset.
    EXPECT_FLOAT_EQ(m[12], -1.0f / 640);
    Transform_GetMatrix(5, m);
    EXPECT_EQ(m[0], 0.0f);

    // Without a device nothing is stored.
    GpuDevice_Set(nullptr);
    // The scale of 2 differs from the identity stored before, so reading 1 back shows that this
    // set was dropped.
    const float two[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    Transform_SetMatrix(Transform_World, two);
    Transform_GetMatrix(Transform_World, m);
    EXPECT_EQ(m[0], 1.0f);
}

TEST_F(TransformTest, DrawingDepthFollowsTheModeAndFormat)
{
    struct Case {
        bool newer, mode3d;
        float in, out;
    };
    // Depths are held to -16000 to 16000. The older format reads 0 outside 3D mode whatever was
    // set, while the newer one keeps the depth there too, so 50 stays 50 and 20000 becomes 16000.
    const Case cases[] = {
        {false, true, 20000, 16000}, {false, true, -20000, -16000}, {false, false, 50, 0},
        {true, false, 50, 50},       {true, false, 20000, 16000},
    };
    for (const Case& c : cases) {
        Archive_SetNewerFormat(c.newer);
        Graphics_Set3DMode(c.mode3d);
        Draw_SetDepth(c.in);
        EXPECT_EQ(Draw_GetDepth(), c.out) << c.newer << c.mode3d << " " << c.in;
    }
}

TEST_F(TransformTest, ThreeDModeSwitchesDepthTestingOnlyWhenItChanges)
{
    // The flush sends states left over from the set-up; otherwise they would still be pending and
    // hide what the next call does.
    VertexBatch_Flush();
    Graphics_Set3DMode(false);
    EXPECT_FALSE(CGpuState::AnyPending()) << "the same mode touches nothing";
    Graphics_Set3DMode(true);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 1u);
    // Depth testing needs hidden-surface removal as well as 3D mode, so it goes back to 0 while
    // the mode is still on.
    Render_SetHidden(false);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 0u);
    Graphics_Set3DMode(false);
    EXPECT_FALSE(Render_GetPerspectiveFlag());
}

TEST_F(TransformTest, TheWorldStackHoldsFiftyOneMatrices)
{
    Transform_SetMatrix(Transform_World, kIdentity);
    // Pushes 0 to 50 fill all 51 places, leaving the translation by 50 on top; the 52nd push is
    // refused.
    for (int i = 0; i < 51; ++i) {
        WorldTransform_SetTranslation(float(i), 0, 0);
        ASSERT_TRUE(TransformStack_Push()) << i;
    }
    EXPECT_FALSE(TransformStack_Push());
    // With the current matrix back at the identity, an x of 50 can only come from the stack. The
    // flag is cleared afterwards so that the check sees the effect of the top call alone.
    WorldTransform_SetIdentity();
    Graphics_ClearTransformsDirty();
    EXPECT_TRUE(TransformStack_Top());
    EXPECT_FALSE(Graphics_TransformsDirty()) << "top does not raise the flag";
    float x = 0, y = 0, z = 0;
    WorldTransform_Vertex(x, y, z);
    EXPECT_EQ(x, 50);
    EXPECT_TRUE(TransformStack_Pop());
    EXPECT_TRUE(Graphics_TransformsDirty());
    EXPECT_TRUE(TransformStack_Discard());
    TransformStack_Clear();
    EXPECT_TRUE(TransformStack_IsEmpty());
    EXPECT_FALSE(TransformStack_Pop());
    EXPECT_FALSE(TransformStack_Top());
    EXPECT_FALSE(TransformStack_Discard());
}

TEST_F(TransformTest, AddedTransformsApplyAfterTheExistingOnes)
{
    WorldTransform_SetTranslation(10, 0, 0);
    // The order shows in the result: turning first would give (0, -1) and then (10, -1), not (0,
    // -11).
    WorldTransform_AddRotationZ(90);
    float x = 1, y = 0, z = 0;
    WorldTransform_Vertex(x, y, z);
    // (11, 0) turned a quarter: the single-axis rotations turn (1, 0) to (c, -s).
    EXPECT_NEAR(x, 0, 1e-4);
    EXPECT_NEAR(y, -11, 1e-4);

    // Setting replaces the combined transform above, so the point turns about the origin without
    // the translation by 10.
    WorldTransform_SetRotationAxis(0, 0, 1, 90);
    x = 1, y = 0, z = 0;
    WorldTransform_Vertex(x, y, z);
    EXPECT_NEAR(y, -1, 1e-5) << "the axis rotation turns the same way";
}

TEST_F(TransformTest, TheOrthographicProjectionMapsTheRoomOntoTheViewPort)
{
    Screen_SetViewport(0, 0, 640, 480);
    Transform_SetMatrix(Transform_World, kIdentity);
    Projection_SetOrtho(0, 0, 640, 480, 0);
    EXPECT_TRUE(Sprite_GetNoCulling());
    EXPECT_TRUE(Projection_GetLegacy().orthographic);
    float m[16], x, y;
    Transform_GetMatrix(Transform_WorldViewProjection, m);
    Project(m, 0, 0, 0, x, y);
    // Without the offset, room point (0, 0) would land on (-1, 1), the top left corner, and (640,
    // 480) on (1, -1).
    EXPECT_NEAR(x, -1 - 1.0 / 640, 1e-5);
    EXPECT_NEAR(y, 1 + 1.0 / 480, 1e-5);
    Project(m, 640, 480, 0, x, y);
    EXPECT_NEAR(x, 1 - 1.0 / 640, 1e-5);
    EXPECT_NEAR(y, -1 + 1.0 / 480, 1e-5);

    // The perspective form shows the plane z = 0 at the same size (the
    // offset shrinks with the distance to the eye).
    Projection_SetPerspective(0, 0, 640, 480, 0);
    EXPECT_FALSE(Sprite_GetNoCulling());
    Transform_GetMatrix(Transform_WorldViewProjection, m);
    Project(m, 640, 480, 0, x, y);
    // The offset of 1/640 is about 0.0016, more than the tolerance of 0.0001, so this passes only
    // because the division by w shrinks it. Taking the absolute value leaves the direction of each
    // axis open.
    EXPECT_NEAR(std::fabs(x), 1, 1e-4);
    EXPECT_NEAR(std::fabs(y), 1, 1e-4);
}

TEST(Mat4, DegenerateBuildsGiveTheIdentityAndSingularMatricesStay)
{
    float m[16];
    // An empty depth range, a width of 0 and a field of view of 0 would each divide by zero. The
    // unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto build : {+[](float* o) { Mat4_BuildOrtho(o, 640, 480, 5, 5); },
                       +[](float* o) { Mat4_BuildPerspective(o, 0, 480, 1, 100); },
                       +[](float* o) { Mat4_BuildPerspectiveFov(o, 0, 1, 1, 100); }}) {
        build(m);
        for (int i = 0; i < 16; ++i) ASSERT_EQ(m[i], kIdentity[i]) << i;
    }

    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    float singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(Mat4_Invert(singular));
    EXPECT_EQ(singular[1], 2);
    float a[16], inverse[16], product[16];
    Mat4_BuildTransform(a, 3, 4, 5, 10, 20, 30, 2, 3, 4);
    // Inversion works in place, so a copy is inverted and the original is kept for the product.
    std::copy(a, a + 16, inverse);
    ASSERT_TRUE(Mat4_Invert(inverse));
    Mat4_Multiply(product, a, inverse);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], kIdentity[i], 1e-5) << i;
}

} // namespace

}  // namespace Transform_test
