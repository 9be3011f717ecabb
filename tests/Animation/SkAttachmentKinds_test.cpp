// Point, path and clipping attachments: read from skeleton texts, posed on
// their bones, and clipping's cut of drawn triangles, against values worked
// out by hand.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkAttachmentKinds_test {

namespace {

// "arm" 10 right of the root, turned a quarter. "tip" a point 5 along the
// arm facing along it; "track" a closed square path of straight sides (the
// handles on their knots), 10 a side, on the root; "line" an open path of
// one straight curve 30 long with its handles a third of the way along;
// "mask" clips from its slot to "b".
const char* kKinds = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 90}],
  "slots": [{"name": "p", "bone": "arm", "attachment": "tip"},
            {"name": "t", "bone": "root", "attachment": "track"},
            {"name": "l", "bone": "root", "attachment": "line"},
            {"name": "c", "bone": "root", "attachment": "mask"},
            {"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "after", "bone": "root"}],
  "skins": {"default": {
    "p": {"tip": {"type": "point", "x": 5, "rotation": 0}},
    "t": {"track": {"type": "path", "closed": true, "vertexCount": 12, "lengths": [10, 20, 30, 40],
                    "vertices": [0, 0, 0, 0, 0, 0,  10, 0, 10, 0, 10, 0,  10, 10, 10, 10, 10, 10,
                                 0, 10, 0, 10, 0, 10]}},
    "l": {"line": {"type": "path", "constantSpeed": false, "vertexCount": 6,
                   "vertices": [-1, 0, 0, 0, 10, 0, 20, 0, 30, 0, 31, 0]}},
    "c": {"mask": {"type": "clipping", "end": "b", "vertexCount": 6,
                   "vertices": [0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20]}}
  }}})";

TEST(SkAttachmentKinds, PointsGiveAPositionAndDirectionOnTheirBone)
{
    KitSkeleton kit(kKinds);
    ASSERT_TRUE(kit.skeleton) << kit.error;
    const SkSlot& slot = *kit.skeleton->FindSlot("p");
    ASSERT_TRUE(slot.attachment);
    EXPECT_EQ(slot.attachment->kind, SK_ATTACHMENT_POINT);
    for (int yDown : {0, 1}) {
        SkBone_SetYDown(yDown);
        kit.skeleton->UpdateWorldTransform();
        float x = 0, y = 0;
        SkPoint_ComputeWorldPosition(*slot.attachment, *slot.bone, x, y);
        EXPECT_NEAR(x, 10, 1e-4) << yDown;
        EXPECT_NEAR(y, yDown ? -5 : 5, 1e-4);
        EXPECT_NEAR(SkPoint_ComputeWorldRotation(*slot.attachment, *slot.bone), yDown ? -90 : 90, 1e-3);
    }
    SkBone_SetYDown(0);
}

TEST(SkAttachmentKinds, PathsGivePointsAlongTheirCurves)
{
    KitSkeleton kit(kKinds);
    ASSERT_TRUE(kit.skeleton) << kit.error;
    kit.skeleton->UpdateWorldTransform();
    const struct {
        const char* slot;
        float position;
        float x, y, degrees;
    } cases[] = {
        {"t", 0, 0, 0, 0},        // handles on the knot: the chord's way
        {"t", 0.375f, 10, 5, 90}, // half way up the second side
        {"t", 0.625f, 5, 10, 180},
        {"t", 1, 0, 0, -90},      // closed: the last side comes home
        {"t", 2, 0, 0, -90},      // clamped
        {"l", 0.5f, 15, 0, 0},
        {"l", 0.25f, 7.5f, 0, 0}, // handles a third along: even speed
        {"l", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slot << " at " << c.position);
        const SkSlot& slot = *kit.skeleton->FindSlot(c.slot);
        ASSERT_TRUE(slot.attachment);
        EXPECT_EQ(slot.attachment->kind, SK_ATTACHMENT_PATH);
        float x = 0, y = 0, degrees = 0;
        ASSERT_TRUE(SkPath_ComputeWorldPoint(*slot.attachment, slot, c.position, x, y, degrees));
        EXPECT_NEAR(x, c.x, 1e-4);
        EXPECT_NEAR(y, c.y, 1e-4);
        EXPECT_NEAR(std::remainder(degrees - c.degrees, 360.0f), 0, 1e-3);
    }
    const SkAttachment& track = *kit.skeleton->FindSlot("t")->attachment;
    EXPECT_TRUE(track.closed);
    EXPECT_EQ(track.lengths, (std::vector<float>{10, 20, 30, 40}));
    EXPECT_FALSE(kit.skeleton->FindSlot("l")->attachment->constantSpeed);
}

// Area of triangles given as x, y, u, v corners.
float Area(const std::vector<float>& corners)
{
    float area = 0;
    for (size_t i = 0; i + 11 < corners.size(); i += 12) {
        const float* a = &corners[i];
        area += ((a[4] - a[0]) * (a[9] - a[1]) - (a[5] - a[1]) * (a[8] - a[0])) / 2;
    }
    return area;
}

TEST(SkAttachmentKinds, ClippingCutsTrianglesToAConcavePolygon)
{
    KitSkeleton kit(kKinds);
    ASSERT_TRUE(kit.skeleton) << kit.error;
    SkSkeleton& s = *kit.skeleton;
    s.UpdateWorldTransform();
    const SkSlot& clipSlot = *s.FindSlot("c");
    ASSERT_TRUE(clipSlot.attachment);
    EXPECT_EQ(clipSlot.attachment->kind, SK_ATTACHMENT_CLIPPING);
    EXPECT_EQ(clipSlot.attachment->endSlot, s.FindSlotIndex("b"));

    // A square from (-10, -10) to (20, 20), texture coordinates running
    // 0..1 across it, drawn as two triangles.
    const float xy[8] = {-10, -10, 20, -10, 20, 20, -10, 20};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const uint16_t triangles[6] = {0, 1, 2, 2, 3, 0};
    SkClipping clipping;
    std::vector<float> out;
    clipping.ClipStart(clipSlot, *clipSlot.attachment);
    ASSERT_TRUE(clipping.IsClipping());
    // The L of 300 square units: four triangles of it, all of positive area.
    EXPECT_EQ(clipping.PolygonTriangles().size(), 4u * 6);
    clipping.ClipTriangles(xy, uv, 4, triangles, 6, out);
    ASSERT_EQ(out.size() % 12, 0u);
    EXPECT_NEAR(Area(out), 300, 1e-3);
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        const float x = out[i], y = out[i + 1];
        // Inside the L, and each corner keeps the texture place of where
        // it lies.
        EXPECT_TRUE(x >= -1e-4f && y >= -1e-4f && x <= 20.0001f && y <= 20.0001f && (x <= 10.0001f || y <= 10.0001f))
            << x << ", " << y;
        EXPECT_NEAR(out[i + 2], (x + 10) / 30, 1e-5);
        EXPECT_NEAR(out[i + 3], (y + 10) / 30, 1e-5);
    }
    // A triangle wholly outside gives nothing; indices past the vertices
    // are skipped.
    const float far[6] = {30, 30, 40, 30, 40, 40};
    const uint16_t one[3] = {0, 1, 2}, wild[3] = {0, 1, 9};
    clipping.ClipTriangles(far, uv, 3, one, 3, out);
    EXPECT_TRUE(out.empty());
    clipping.ClipTriangles(xy, uv, 4, wild, 3, out);
    EXPECT_TRUE(out.empty());

    // The clipping runs up to its end slot and not past it.
    clipping.ClipEnd(*s.FindSlot("a"));
    EXPECT_TRUE(clipping.IsClipping());
    clipping.ClipEnd(*s.FindSlot("b"));
    EXPECT_FALSE(clipping.IsClipping());

    // Flat or too short polygons clip everything away.
    for (const char* vertices : {"[0, 0, 10, 0, 20, 0]", "[0, 0, 10, 10]"}) {
        KitSkeleton flat(std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "c", "bone": "root",
          "attachment": "m"}], "skins": {"default": {"c": {"m": {"type": "clipping", "vertices": )") + vertices +
                         "}}}}}");
        ASSERT_TRUE(flat.skeleton) << flat.error;
        flat.skeleton->UpdateWorldTransform();
        const SkSlot& slot = *flat.skeleton->FindSlot("c");
        SkClipping cut;
        cut.ClipStart(slot, *slot.attachment);
        cut.ClipTriangles(xy, uv, 4, triangles, 6, out);
        EXPECT_TRUE(out.empty()) << vertices;
        EXPECT_EQ(slot.attachment->endSlot, -1);
    }
}

TEST(SkAttachmentKinds, DamagedAttachmentsAreRefused)
{
    std::string many = "[";
    for (int i = 0; i <= SK_MAX_CLIP_VERTICES; ++i) many += std::string(i ? "," : "") + "0, 0";
    many += "]";
    const struct {
        const char* attachment;
        std::string vertices;
        const char* error;
    } cases[] = {
        {R"("type": "clipping", "end": "nowhere")", "[0, 0, 1, 0, 1, 1]", "end slot not found: nowhere"},
        {R"("type": "clipping")", many, "a clipping polygon of more than"},
        {R"("type": "path", "vertexCount": 6)", "[0, 0, 1, 0]", "too few vertices"},
        {R"("type": "path", "lengths": 3)", "[0, 0, 1, 0, 1, 1]", "\"lengths\" is not an array"},
        {R"("type": "point", "x": "left")", "[]", "\"x\" is not a number"},
    };
    for (const auto& c : cases) {
        KitSkeleton broken(std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
          "skins": {"default": {"s": {"m": {)") + c.attachment + ", \"vertices\": " + c.vertices + "}}}}}");
        EXPECT_FALSE(broken.data) << c.attachment;
        EXPECT_NE(broken.error.find(c.error), std::string::npos) << broken.error;
    }
}

}  // namespace

}  // namespace SkAttachmentKinds_test
