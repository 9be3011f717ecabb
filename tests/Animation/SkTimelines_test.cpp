// The kit's timelines beyond bone and slot keys: draw order, shear, IK
// constraints and vertex deforms, posed at chosen times and checked
// against values worked out by hand.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkTimelines_test {

namespace {

std::string SlotNames(const SkSkeleton& s)
{
    std::string names;
    for (const SkSlot* slot : s.drawOrder) names += slot->data->name;
    return names;
}

// Slots a, b, c, d; "order" keys a new order at 0, 1 and 2 s (stepped by
// nature) and the setup order again at 3 s.
const char* kOrderSkeleton = R"({"bones": [{"name": "root"}],
  "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"},
            {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
  "animations": {"order": {"drawOrder": [
    {"time": 0, "offsets": [{"slot": "a", "offset": 2}]},
    {"time": 1, "offsets": [{"slot": "a", "offset": 1}, {"slot": "c", "offset": -2}]},
    {"time": 2, "offsets": [{"slot": "d", "offset": -3}]},
    {"time": 3}
  ]}}})";

TEST(SkTimelines, DrawOrderKeysMoveSlotsAndKeepTheRestInOrder)
{
    KitSkeleton kit(kOrderSkeleton);
    ASSERT_TRUE(kit.skeleton) << kit.error;
    const SkAnimation& order = *kit.data->FindAnimation("order");
    EXPECT_FLOAT_EQ(order.duration, 3);
    const struct {
        float time;
        const char* names;
    } cases[] = {
        {0, "bcad"}, {0.9f, "bcad"}, {1, "cabd"}, {2.5f, "dabc"}, {3, "abcd"},
    };
    for (const auto& c : cases) {
        SkAnimation_Apply(order, *kit.skeleton, 0, c.time, false, nullptr, 1);
        EXPECT_EQ(SlotNames(*kit.skeleton), c.names) << c.time;
    }
    // Back to the setup pose restores the setup order.
    SkAnimation_Apply(order, *kit.skeleton, 0, 1, false, nullptr, 1);
    kit.skeleton->SetSlotsToSetupPose();
    EXPECT_EQ(SlotNames(*kit.skeleton), "abcd");

    // Orders that are no permutation of the slots are refused.
    const struct {
        const char* offsets;
        const char* error;
    } bad[] = {
        {R"([{"slot": "a", "offset": 4}])", "offset of slot a out of range"},
        {R"([{"slot": "b", "offset": -2}])", "offset of slot b out of range"},
        {R"([{"slot": "a", "offset": 1}, {"slot": "b", "offset": 0}])", "offset of slot b out of range"},
        {R"([{"slot": "c", "offset": 0}, {"slot": "a", "offset": 0}])", "offsets out of slot order"},
        {R"([{"slot": "e", "offset": 0}])", "slot not found: e"},
        {R"({"slot": "a"})", "\"offsets\" is not an array"},
    };
    for (const auto& b : bad) {
        KitSkeleton broken(std::string(R"({"bones": [{"name": "root"}],
          "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"},
                    {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
          "animations": {"o": {"draworder": [{"offsets": )") + b.offsets + "}]}}}");
        EXPECT_FALSE(broken.data) << b.offsets;
        EXPECT_NE(broken.error.find(b.error), std::string::npos) << broken.error;
    }
}

// Bone "s" starts sheared 30 degrees on x; "lean" takes the x shear back
// to 0 and leans the y axis 45 degrees over 1 s. World axes: x at
// rotation + shearX, y at rotation + 90 + shearY.
TEST(SkTimelines, ShearKeysTurnTheBoneAxesApart)
{
    KitSkeleton kit(R"({"bones": [{"name": "root"}, {"name": "s", "parent": "root", "shearX": 30}],
      "animations": {"lean": {"bones": {"s": {"shear": [
        {"time": 0}, {"time": 1, "x": -30, "y": 45}]}}}}})");
    ASSERT_TRUE(kit.skeleton) << kit.error;
    const float r2 = std::sqrt(0.5f);
    const struct {
        float time;
        float a, b, c, d;
    } cases[] = {
        {0, 0.866025f, 0, 0.5f, 1},
        {0.5f, 0.965926f, -0.382683f, 0.258819f, 0.923880f},
        {1, 1, -r2, 0, r2},
    };
    SkBone& s = *kit.skeleton->FindBone("s");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        SkAnimation_Apply(*kit.data->animations[0], *kit.skeleton, 0, c.time, false, nullptr, 1);
        kit.skeleton->UpdateWorldTransform();
        EXPECT_NEAR(s.a, c.a, 1e-5);
        EXPECT_NEAR(s.b, c.b, 1e-5);
        EXPECT_NEAR(s.c, c.c, 1e-5);
        EXPECT_NEAR(s.d, c.d, 1e-5);
    }
    // A point 10 along each axis lands where the sheared axes put it.
    EXPECT_NEAR(s.a * 10 + s.b * 10 + s.worldX, 10 - 10 * r2, 1e-4);
    EXPECT_NEAR(s.c * 10 + s.d * 10 + s.worldY, 10 * r2, 1e-4);
    kit.skeleton->SetBonesToSetupPose();
    EXPECT_FLOAT_EQ(s.shearX, 30);
    EXPECT_FLOAT_EQ(s.shearY, 0);
}

}  // namespace

}  // namespace SkTimelines_test
