/*
 * Poses the fixture's skeleton and checks the numbers that reach the screen: bone world
 * transforms, region and mesh corners with their uvs, and what each slot shows after skin and
 * attachment changes. The tests set local values first, then call UpdateWorldTransform, and read
 * bones or compute vertices after that, since these come from the stored world values. The y-down
 * switch is shared by all skeletons and is read during the update, so a test that turns it on puts
 * it back to 0 at its end.
 */
#include "Animation/Kit/SkSkeleton.h"

#include <cmath>

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkSkeleton_test {

namespace {

// The arm's world values for root poses, flips and the y-down switch; the
// tip is the arm's end (20 along its x axis). Skeleton at (100, 50).
TEST(SkSkeleton, WorldTransformOfATwoBoneChain)
{
    // In "root scaled" the arm's origin moves to 10 * 2 along x, giving 120. Its own x axis lies
    // along the root's y axis, so the tip is 20 * 3 higher, at 110, and its world scale is 3.
    // Mirroring by scale and flip x give the same places, but the flip is kept out of the bones'
    // scale signs, so signX is -1 for the first and 1 for the second.
    const struct {
        const char* name;
        float rootRotation, rootScaleX, rootScaleY;
        bool flipX, flipY;
        int yDown;
        float armX, armY, tipX, tipY, rotationX, scaleX, signX;
    } cases[] = {
        {"setup", 0, 1, 1, false, false, 0, 110, 50, 110, 70, 90, 1, 1},
        {"root turned", 90, 1, 1, false, false, 0, 100, 60, 80, 60, 180, 1, 1},
        {"root scaled", 0, 2, 3, false, false, 0, 120, 50, 120, 110, 90, 3, 1},
        {"root mirrored by scale", 0, -1, 1, false, false, 0, 90, 50, 90, 70, 90, 1, -1},
        {"flip x", 0, 1, 1, true, false, 0, 90, 50, 90, 70, 90, 1, 1},
        {"y down", 0, 1, 1, false, false, 1, 110, 50, 110, 30, -90, 1, 1},
        {"y down and flip y cancel", 0, 1, 1, false, true, 1, 110, 50, 110, 70, 90, 1, 1},
        {"y down, root turned", 90, 1, 1, false, false, 1, 100, 40, 80, 40, 180, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KitSkeleton kit;
        ASSERT_TRUE(kit.skeleton) << kit.error;
        SkSkeleton& skeleton = *kit.skeleton;
        SkBone_SetYDown(c.yDown);
        skeleton.x = 100;
        skeleton.y = 50;
        skeleton.flipX = c.flipX;
        skeleton.flipY = c.flipY;
        SkBone& root = *skeleton.RootBone();
        root.rotation = c.rootRotation;
        root.scaleX = c.rootScaleX;
        root.scaleY = c.rootScaleY;
        skeleton.UpdateWorldTransform();
        const SkBone& arm = *skeleton.FindBone("arm");
        EXPECT_NEAR(arm.worldX, c.armX, 1e-4);
        EXPECT_NEAR(arm.worldY, c.armY, 1e-4);
        // The tip is the point (20, 0) in the arm's space, so the b and d terms fall away.
        EXPECT_NEAR(arm.a * 20 + arm.worldX, c.tipX, 1e-4);
        EXPECT_NEAR(arm.c * 20 + arm.worldY, c.tipY, 1e-4);
        // The remainder folds the difference into -180 to 180 degrees, so 180 and -180 count as
        // the same angle.
        EXPECT_NEAR(std::remainder(arm.WorldRotationX() - c.rotationX, 360.0f), 0, 1e-3);
        EXPECT_NEAR(arm.WorldScaleX(), c.scaleX, 1e-5);
        EXPECT_EQ(arm.worldSignX, c.signX);
        // The applied rotation is local to the parent: neither the root's turn nor a flip changes
        // it.
        EXPECT_EQ(arm.appliedRotation, 90);
    }
    SkBone_SetYDown(0);
}

TEST(SkSkeleton, RegionCornersRunFromBottomLeftClockwiseWithTheirUvs)
{
    for (int yDown : {0, 1}) {
        SCOPED_TRACE(yDown);
        SkBone_SetYDown(yDown);
        KitSkeleton kit;
        ASSERT_TRUE(kit.skeleton) << kit.error;
        SkSkeleton& skeleton = *kit.skeleton;
        skeleton.x = 100;
        skeleton.y = 50;
        skeleton.UpdateWorldTransform();
        const SkSlot& body = *skeleton.FindSlot("body");
        ASSERT_TRUE(body.attachment);
        float world[8];
        SkRegion_ComputeWorldVertices(*body.attachment, *body.bone, world);
        // 16 x 8 centred on the root; y down mirrors the rows on screen.
        const float bottom = yDown ? 54 : 46, top = yDown ? 46 : 54;
        // The order is bottom-left, top-left, top-right, bottom-right, each as x then y.
        const float expected[8] = {92, bottom, 92, top, 108, top, 108, bottom};
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(world[i], expected[i]) << i;
        // v grows down the page, so the bottom corners have the larger v, 0.25 against 0.
        const float uvs[8] = {0, 0.25f, 0, 0, 0.25f, 0, 0.25f, 0.25f};
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(body.attachment->uvs[i], uvs[i]) << i;
    }
    SkBone_SetYDown(0);

    // A region stored turned: the image's bottom-left is the page rectangle's
    // top-left.
    KitSkeleton kit;
    const SkAttachment* alt = kit.data->defaultSkin->GetAttachment(0, "alt");
    ASSERT_TRUE(alt);
    // Because of the quarter turn, going up the image moves along u, from 0.25 to 0.3125, and
    // going right moves along v, from 0 to 0.25.
    const float turned[8] = {0.25f, 0, 0.3125f, 0, 0.3125f, 0.25f, 0.25f, 0.25f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(alt->uvs[i], turned[i]) << i;

    // A trimmed region sits where its pixels were in the original image.
    auto trim = SkAtlas_NewRegionAttachment(*kit.atlas, "t", "trim");
    ASSERT_TRUE(trim);
    // The corners span -2 to 2 across and -3 to 1 up. The box centre is (0, -1), so the kept
    // pixels sit one unit below the middle of the untrimmed image.
    const float offsets[8] = {-2, -3, -2, 1, 2, 1, 2, -3};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(trim->offset[i], offsets[i]) << i;
    // Placed on the bone: moved, turned and scaled.
    trim->x = 5;
    trim->rotation = 90;
    trim->scaleX = 2;
    // The corner offsets are stored, so changes to position, rotation or scale show up after this
    // call.
    SkRegion_UpdateOffset(*trim);
    // Scale comes first, then the turn, then the move: (-2, -3) becomes (-4, -3), turns to (3, -4)
    // and lands at (8, -4).
    EXPECT_FLOAT_EQ(trim->offset[0], 5 + 3);
    EXPECT_FLOAT_EQ(trim->offset[1], -4);
}

TEST(SkSkeleton, MeshWorldVerticesFollowTheBone)
{
    KitSkeleton kit;
    ASSERT_TRUE(kit.skeleton) << kit.error;
    SkSkeleton& skeleton = *kit.skeleton;
    skeleton.x = 100;
    skeleton.y = 50;
    skeleton.UpdateWorldTransform();
    const SkSlot& hand = *skeleton.FindSlot("hand");
    ASSERT_TRUE(hand.attachment);
    const SkAttachment& mesh = *hand.attachment;
    ASSERT_EQ(mesh.worldVerticesLength, 8);
    float world[8];
    SkVertices_ComputeWorldVertices(mesh, hand, world);
    // The arm at (110, 50) turned 90 degrees: its x axis points up.
    const float expected[8] = {110, 50, 110, 54, 106, 54, 106, 50};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(world[i], expected[i], 1e-5) << i;
    // uvs inside the "skin" region, the right half of the page.
    const float uvs[8] = {0.5f, 0, 1, 0, 1, 1, 0.5f, 1};
    // Mesh uvs are given relative to the region, so u from 0 to 1 becomes 0.5 to 1 on the page.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(mesh.meshUVs[i], uvs[i]) << i;
    EXPECT_EQ(mesh.triangles, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
}

TEST(SkSkeleton, SkinsAttachmentsAndSetupPose)
{
    KitSkeleton kit;
    ASSERT_TRUE(kit.skeleton);
    SkSkeleton& skeleton = *kit.skeleton;
    // Without a skin the default skin's setup attachments show.
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->path, "head");
    EXPECT_EQ(skeleton.drawOrder.size(), 3u);

    // An unknown skin is refused and the current one, here none, stays.
    EXPECT_FALSE(skeleton.SetSkinByName("blue"));
    EXPECT_EQ(skeleton.skin, nullptr);
    ASSERT_TRUE(skeleton.SetSkinByName("red"));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->path, "skin");  // same name, red's
    EXPECT_EQ(skeleton.FindSlot("hand")->attachment->name, "mesh");  // red lacks it

    EXPECT_TRUE(skeleton.SetAttachment("body", "alt"));  // from the default skin
    // A failed call leaves the slot as it was, so "alt" still shows below. An empty name is no
    // failure: it clears the slot.
    EXPECT_FALSE(skeleton.SetAttachment("body", "nothing"));
    EXPECT_FALSE(skeleton.SetAttachment("tail", "alt"));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->name, "alt");
    EXPECT_TRUE(skeleton.SetAttachment("body", ""));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, nullptr);

    skeleton.FindSlot("hand")->a = 0;
    skeleton.RootBone()->rotation = 45;
    skeleton.SetToSetupPose();
    // The setup pose looks its attachments up through the current skin, which is still red, so the
    // path is "skin" and not "head".
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->path, "skin");
    EXPECT_FLOAT_EQ(skeleton.FindSlot("hand")->a, 128.0f / 255);
    EXPECT_EQ(skeleton.RootBone()->rotation, 0);
}

}  // namespace

}  // namespace SkSkeleton_test
