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

}  // namespace

}  // namespace SkTimelines_test
