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
    // The names are single letters in the order test, so the joined string reads as the draw
    // order.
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
    // An offset counts from the slot's place in the setup order, not from the previous key. At 0 s
    // slot a moves from 0 to 2 and b, c, d fill the free places in order: bcad. At 1 s a goes to 1
    // and c from 2 to 0, leaving b and d: cabd. The row at 0.9 s shows that an order holds until
    // the next key, and the key at 3 s without offsets means the setup order.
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
    // The draw order belongs to the slots' setup pose, so resetting the slots is enough to bring
    // it back.
    kit.skeleton->SetSlotsToSetupPose();
    EXPECT_EQ(SlotNames(*kit.skeleton), "abcd");

    // Orders that are no permutation of the slots are refused.
    const struct {
        // With four slots the places are 0 to 3. Slot a by 4 lands on 4 and slot b by -2 on -1. In
        // the third row a has already taken place 1, so b staying there is refused with the same
        // message. Entries must also follow the setup order of their slots, so c before a fails
        // even though neither moves.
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
        // The key is spelled "draworder" here and "drawOrder" above; the loader accepts both, and
        // the errors below show that the offsets were read.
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
    // Shear keys add to the setup shear. The first key gives no x or y and so means no change,
    // leaving the 30 degrees of the setup.
    KitSkeleton kit(R"({"bones": [{"name": "root"}, {"name": "s", "parent": "root", "shearX": 30}],
      "animations": {"lean": {"bones": {"s": {"shear": [
        {"time": 0}, {"time": 1, "x": -30, "y": 45}]}}}}})");
    ASSERT_TRUE(kit.skeleton) << kit.error;
    const float r2 = std::sqrt(0.5f);
    // Halfway, the x shear is 30 - 15 = 15 and the y shear 22.5. The x axis is then (cos 15, sin
    // 15), held in a and c, and the y axis (cos 112.5, sin 112.5), held in b and d. At the end the
    // axes stand at 0 and 135 degrees.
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
        // At full alpha the result is setup plus key, whatever the last row left behind, so the
        // bone needs no reset between rows.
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

// upper (10 long) -> lower (from upper's end, 10 long); goal moves freely
// on the root. "reach" bends upper and lower toward the goal, "point"
// turns lower alone. "relax" keys reach's mix from 1 down to 0.
std::string IkSkeleton(const char* constraints)
{
    // The "relax" animation is part of the text whatever constraints are passed in, so one of them
    // must be named "reach" or the load is refused.
    return std::string(R"({"bones": [{"name": "root"},
      {"name": "upper", "parent": "root", "length": 10},
      {"name": "lower", "parent": "upper", "x": 10, "length": 10},
      {"name": "goal", "parent": "root", "x": 10, "y": 10}],
      "ik": )") + constraints + R"(,
      "animations": {"relax": {"ik": {"reach": [{"time": 0}, {"time": 1, "mix": 0, "bendPositive": false}]}}}})";
}

struct IkPose {
    float elbowX, elbowY, tipX, tipY;  // skeleton space, y up
};

IkPose Solve(KitSkeleton& kit, float goalX, float goalY, bool flipX, int yDown)
{
    SkSkeleton& s = *kit.skeleton;
    // The switch is needed while the update runs and is turned off straight after it. The results
    // are already stored in the bones, and the switch does not leak into the caller's next load or
    // test.
    SkBone_SetYDown(yDown);
    s.x = 100;
    s.y = 50;
    s.flipX = flipX;
    // The goal hangs on a root that is neither moved nor turned, so its local x and y are skeleton
    // space coordinates.
    s.FindBone("goal")->x = goalX;
    s.FindBone("goal")->y = goalY;
    s.UpdateWorldTransform();
    SkBone_SetYDown(0);
    const SkBone& lower = *s.FindBone("lower");
    // Back from the world to skeleton space.
    auto local = [&](float wx, float wy, float& x, float& y) {
        // Takes off the skeleton's position first and then undoes the mirroring, the reverse of
        // how the world values were made. One expected pose can so serve plain, flipped and y-down
        // rows.
        x = (wx - 100) * (flipX ? -1.0f : 1.0f);
        y = (wy - 50) * (yDown ? -1.0f : 1.0f);
    };
    IkPose p{};
    local(lower.worldX, lower.worldY, p.elbowX, p.elbowY);
    // The elbow is the origin of "lower"; the tip is the point (10, 0) in its space.
    local(lower.a * 10 + lower.worldX, lower.c * 10 + lower.worldY, p.tipX, p.tipY);
    return p;
}

TEST(SkTimelines, IkBendsTwoBonesOrPointsOneAtTheTarget)
{
    const float h = 10 * std::sqrt(0.5f);  // 7.071
    // The goal at (10, 10) is 14.14 away, so two bones of length 10 meet at a right angle, with
    // the elbow at (10, 0) or (0, 10) by the bend direction. Mirroring must not swap these sides.
    // Half mixed, the upper bone turns 45 of its 90 degrees and the lower one -45 of -90, so the
    // elbow is at (h, h) and the lower bone lies level, ending at (10 + h, h). A goal 30 away
    // leaves the arm straight with its tip at 20.
    const struct {
        const char* name;
        const char* constraint;
        float goalX, goalY;
        bool flipX;
        int yDown;
        IkPose pose;
    } cases[] = {
        {"bend positive", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal"})", 10, 10, false, 0,
         {10, 0, 10, 10}},
        {"bend negative", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal", "bendPositive": false})",
         10, 10, false, 0, {0, 10, 10, 10}},
        {"y down", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal"})", 10, 10, false, 1,
         {10, 0, 10, 10}},
        {"flipped on x, y down", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal",
          "bendPositive": false})", 10, 10, true, 1, {0, 10, 10, 10}},
        {"out of reach: straight at it", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal"})",
         30, 0, false, 0, {10, 0, 20, 0}},
        {"just in reach, downward", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal"})", 0,
         -20, false, 1, {0, -10, 0, -20}},
        {"half mixed", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal", "bendPositive": false,
          "mix": 0.5})", 10, 10, false, 0, {h, h, 10 + h, h}},
        {"mix 0", R"({"name": "reach", "bones": ["upper", "lower"], "target": "goal", "mix": 0})", 10, 10, false,
         0, {10, 0, 20, 0}},
        {"one bone", R"({"name": "point", "bones": ["lower"], "target": "goal"})", 10, 10, false, 0,
         {10, 0, 10, 10}},
        {"one bone, pointing back", R"({"name": "point", "bones": ["lower"], "target": "goal"})", 0, 0, false, 1,
         {10, 0, 0, 0}},
        {"one bone, half mixed", R"({"name": "point", "bones": ["lower"], "target": "goal", "mix": 0.5})", 10,
         10, false, 0, {10, 0, 10 + h, h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the "point" rows this first load is refused, because "relax" finds no "reach"; the
        // branch below replaces the kit before it is checked.
        KitSkeleton kit(IkSkeleton((std::string("[") + c.constraint + "]").c_str()));
        if (std::string(c.constraint).find("reach") == std::string::npos) {
            // "relax" names reach: give it one that does nothing.
            kit = KitSkeleton(IkSkeleton((std::string("[") + c.constraint +
                                          R"(, {"name": "reach", "bones": ["root"], "target": "goal", "mix": 0}])")
                                             .c_str()));
        }
        ASSERT_TRUE(kit.skeleton) << kit.error;
        const IkPose p = Solve(kit, c.goalX, c.goalY, c.flipX, c.yDown);
        EXPECT_NEAR(p.elbowX, c.pose.elbowX, 1e-3);
        EXPECT_NEAR(p.elbowY, c.pose.elbowY, 1e-3);
        EXPECT_NEAR(p.tipX, c.pose.tipX, 1e-3);
        EXPECT_NEAR(p.tipY, c.pose.tipY, 1e-3);
        // The bones' own rotations stay; only the applied ones turn.
        EXPECT_EQ(kit.skeleton->FindBone("lower")->rotation, 0);
    }
}

TEST(SkTimelines, IkKeysMixAndBend)
{
    KitSkeleton kit(IkSkeleton(R"([{"name": "reach", "bones": ["upper", "lower"], "target": "goal"}])"));
    ASSERT_TRUE(kit.skeleton) << kit.error;
    const SkAnimation& relax = *kit.data->FindAnimation("relax");
    const float h = 10 * std::sqrt(0.5f);
    // The first key leaves out mix and bend, which then default to 1 and positive. At 0.5 s the
    // mix is halfway to 0, so the lower bone turns 45 of its 90 degrees. The bend direction cannot
    // be blended: it stays at 1 until the key at 1 s is reached and then becomes -1.
    const struct {
        float time;
        IkPose pose;
        int bend;
    } cases[] = {
        {0, {10, 0, 10, 10}, 1},
        {0.5f, {10, 0, 10 + h, h}, 1},  // half the child's quarter turn
        {1, {10, 0, 20, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The keys change the constraint alone; the bones move when Solve updates the world
        // transforms, so this call has to come first.
        SkAnimation_Apply(relax, *kit.skeleton, 0, c.time, false, nullptr, 1);
        const IkPose p = Solve(kit, 10, 10, false, 0);
        EXPECT_NEAR(p.tipX, c.pose.tipX, 1e-3);
        EXPECT_NEAR(p.tipY, c.pose.tipY, 1e-3);
        EXPECT_EQ(kit.skeleton->ikConstraints[0].bendDirection, c.bend);
    }
    // Resetting the bones also resets the constraints' mix and bend direction, though they are
    // kept in a list of their own.
    kit.skeleton->SetBonesToSetupPose();
    EXPECT_FLOAT_EQ(kit.skeleton->ikConstraints[0].mix, 1);
    EXPECT_EQ(kit.skeleton->ikConstraints[0].bendDirection, 1);

    // A two-bone constraint needs a parent and its direct child, and the target may not be a bone
    // that the constraint itself moves. The last row's constraint is sound; there the "relax"
    // animation fails, as it names a constraint that does not exist.
    const struct {
        const char* constraints;
        const char* error;
    } bad[] = {
        {R"([{"name": "reach", "bones": ["upper", "lower", "goal"], "target": "goal"}])", "one or two bones"},
        {R"([{"name": "reach", "bones": ["upper", "goal"], "target": "lower"}])", "not a child of the first"},
        {R"([{"name": "reach", "bones": ["upper", "lower"], "target": "lower"}])", "the target is one of its bones"},
        {R"([{"name": "reach", "bones": ["upper", "hand"], "target": "goal"}])", "bone not found: hand"},
        {R"([{"name": "reach", "bones": ["upper"]}])", "has no target"},
        {R"([{"name": "other", "bones": ["upper"], "target": "goal"}])", "IK constraint not found: reach"},
    };
    for (const auto& b : bad) {
        KitSkeleton broken(IkSkeleton(b.constraints));
        EXPECT_FALSE(broken.data) << b.constraints;
        EXPECT_NE(broken.error.find(b.error), std::string::npos) << broken.error;
    }
}

// "quad" a plain 10 x 10 mesh, "other" a second one, "weighted" three
// vertices over root and b (the middle one half on each), "box" a
// triangle; "bend" deforms them all.
std::string DeformSkeleton(const char* keys)
{
    // The middle vertex of "weighted" is stored as (10, 0) on root and (0, 0) on b, at half weight
    // each. As b stands at x 10, both describe the same point, and the setup position is 0.5 * 10
    // + 0.5 * 10 = 10.
    return std::string(R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10}],
      "slots": [{"name": "m", "bone": "root", "attachment": "quad"},
                {"name": "w", "bone": "root", "attachment": "weighted"},
                {"name": "hit", "bone": "root", "attachment": "box"}],
      "skins": {"default": {
        "m": {"quad": {"type": "mesh", "path": "skin", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                       "triangles": [0, 1, 2, 2, 3, 0], "vertices": [0, 0, 10, 0, 10, 10, 0, 10]},
              "other": {"type": "mesh", "path": "skin", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                        "triangles": [0, 1, 2, 2, 3, 0], "vertices": [0, 0, 10, 0, 10, 10, 0, 10]},
              "plain": {"path": "head"}},
        "w": {"weighted": {"type": "mesh", "path": "skin", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                           "vertices": [1, 0, 0, 0, 1,  2, 0, 10, 0, 0.5, 1, 0, 0, 0.5,  1, 1, 0, 10, 1]}},
        "hit": {"box": {"type": "boundingbox", "vertices": [0, 0, 10, 0, 10, 10]}}}},
      "animations": {"bend": {"deform": {"default": )") + keys + "}}}}";
}

// "offset" skips that many numbers, so 2 passes over vertex 0 and puts (4, 6) on vertex 1. A key
// without vertices is the setup shape. For a weighted mesh the pairs belong to influences, not
// vertices: the second and third pair both move vertex 1, by 0.5 * 2 + 0.5 * 2 = 2. Lists may be
// shorter than the attachment; the rest stays unmoved.
const char* kBendKeys = R"({
  "m": {"quad": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 6]}]},
  "w": {"weighted": [{"time": 0, "vertices": [0, 0, 2, 0, 2, 0]}]},
  "hit": {"box": [{"time": 1, "vertices": [-5, -5]}]}})";

std::vector<float> World(const SkSkeleton& s, const char* slotName)
{
    const SkSlot& slot = *s.FindSlot(slotName);
    // The length already counts x and y separately. The slot must be showing an attachment, and
    // the world transforms must be up to date.
    std::vector<float> out(size_t(slot.attachment->worldVerticesLength));
    SkVertices_ComputeWorldVertices(*slot.attachment, slot, out.data());
    return out;
}

TEST(SkTimelines, DeformKeysMoveTheVerticesOfTheAttachmentShown)
{
    KitSkeleton kit(DeformSkeleton(kBendKeys));
    ASSERT_TRUE(kit.skeleton) << kit.error;
    SkSkeleton& s = *kit.skeleton;
    const SkAnimation& bend = *kit.data->FindAnimation("bend");
    // At 0.5 s vertex 1 is halfway to (4, 6), so it stands at (12, 3). At 1 s with alpha 0.5 it
    // gets half the full offset and lands in the same place, while the weighted vertex moves 1
    // instead of 2. The box has a single key at 1 s and keeps its setup shape before that, so its
    // left side is 0 in the first two rows.
    const struct {
        float time, alpha;
        float quad1X, quad1Y;   // vertex 1 of "quad", setup (10, 0)
        float weighted1X;       // vertex 1 of "weighted", setup (10, 0)
        float boxMinX;          // the bounds' left, setup 0
    } cases[] = {
        {0, 1, 10, 0, 12, 0},
        {0.5f, 1, 12, 3, 12, 0},
        {1, 1, 14, 6, 12, -5},
        {1, 0.5f, 12, 3, 11, -2.5f},  // half way from the setup shape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time << " alpha " << c.alpha);
        // Clears the offsets held from the row before. Otherwise a half alpha would not start from
        // the setup shape.
        s.SetSlotsToSetupPose();
        SkAnimation_Apply(bend, s, 0, c.time, false, nullptr, c.alpha);
        s.UpdateWorldTransform();
        const std::vector<float> quad = World(s, "m"), weighted = World(s, "w");
        EXPECT_NEAR(quad[2], c.quad1X, 1e-4);
        EXPECT_NEAR(quad[3], c.quad1Y, 1e-4);
        // Index 4 is the x of vertex 2, which lies beyond the two numbers the key gives.
        EXPECT_NEAR(quad[4], 10, 1e-4);  // the keys leave the others alone
        EXPECT_NEAR(weighted[2], c.weighted1X, 1e-4);
        EXPECT_NEAR(weighted[3], 0, 1e-4);
        EXPECT_NEAR(weighted[0], 0, 1e-4);
        SkSkeletonBounds bounds;
        // The bounds are taken from the deformed vertices, so the box's corner at -5 moves the
        // left edge. It is the one bounding box here, so minX is its own.
        bounds.Update(s, true);
        EXPECT_NEAR(bounds.minX, c.boxMinX, 1e-4);
    }
    // Another attachment on the slot keeps its own shape, and the keys do
    // not touch it nor the offsets the slot holds (12, the last case's).
    ASSERT_TRUE(s.SetAttachment("m", "other"));
    // The bones have not changed since the last update, so vertices can be computed without
    // another one. The deform keys name "quad" and are skipped while "other" shows.
    SkAnimation_Apply(bend, s, 0, 1, false, nullptr, 1);
    EXPECT_NEAR(World(s, "m")[2], 10, 1e-4);
    // Switching between these two attachments does not clear the slot's offsets, so "quad" comes
    // back with the half-alpha shape at 12 until its keys are applied again.
    ASSERT_TRUE(s.SetAttachment("m", "quad"));
    EXPECT_NEAR(World(s, "m")[2], 12, 1e-4);
    SkAnimation_Apply(bend, s, 0, 1, false, nullptr, 1);
    EXPECT_NEAR(World(s, "m")[2], 14, 1e-4);
    s.SetSlotsToSetupPose();
    EXPECT_NEAR(World(s, "m")[2], 10, 1e-4);

    // The quad has 8 numbers. Offset 7 with two values would reach 9, nine values from the start
    // are one too many, and a negative offset is refused with the same message. "plain" exists but
    // is a region, which has no vertex list to move.
    const struct {
        const char* keys;
        const char* error;
    } bad[] = {
        {R"({"m": {"quad": [{"offset": 7, "vertices": [1, 2]}]}})", "more offsets than the attachment has"},
        {R"({"m": {"quad": [{"vertices": [1, 2, 3, 4, 5, 6, 7, 8, 9]}]}})", "more offsets than the attachment has"},
        {R"({"m": {"quad": [{"offset": -1}]}})", "more offsets than the attachment has"},
        {R"({"m": {"plain": [{"time": 0}]}})", "no vertices to deform"},
        {R"({"m": {"gone": [{"time": 0}]}})", "attachment not found: gone"},
        {R"({"x": {"quad": [{"time": 0}]}})", "slot not found: x"},
    };
    for (const auto& b : bad) {
        KitSkeleton broken(DeformSkeleton(b.keys));
        EXPECT_FALSE(broken.data) << b.keys;
        EXPECT_NE(broken.error.find(b.error), std::string::npos) << broken.error;
    }
}

// b1 (10 long) then b2 from b1's end; "p" shows "line", a straight path
// 30 long up from (5, 0), or "square", a closed path round the square
// (0, 0)-(10, 10) with straight sides (the handles on their knots).
std::string PathSkeleton(const char* constraint, const char* attachment = "line")
{
    // Path vertices come in threes: handle, knot, handle. The open "line" runs from knot (5, 0) to
    // knot (5, 30), so the outer handles at -1 and 31 do not shape it. Its inner handles at 10 and
    // 20 divide it evenly. The square has four knots and a length of 40. The "climb" animation
    // names "follow", so the constraint passed in must carry that name.
    return std::string(R"({"bones": [{"name": "root"}, {"name": "b1", "parent": "root", "length": 10},
        {"name": "b2", "parent": "b1", "x": 10, "length": 10}],
      "slots": [{"name": "p", "bone": "root", "attachment": ")") + attachment + R"("}],
      "skins": {"default": {"p": {
        "line": {"type": "path", "vertexCount": 6, "vertices": [5, -1, 5, 0, 5, 10, 5, 20, 5, 30, 5, 31]},
        "square": {"type": "path", "closed": true, "vertexCount": 12,
                   "vertices": [0, 0, 0, 0, 0, 0,  10, 0, 10, 0, 10, 0,  10, 10, 10, 10, 10, 10,
                                0, 10, 0, 10, 0, 10]}}}},
      "path": [)" + constraint + R"(],
      "animations": {"climb": {"path": {"follow": {
        "position": [{"time": 0}, {"time": 1, "position": 0.5}],
        "mix": [{"time": 0, "rotateMix": 0}]}}}}})";
}

struct BonePlace {
    float x, y, degrees;  // skeleton space, y up
};

BonePlace Place(const SkSkeleton& s, const char* name, int yDown)
{
    const SkBone& b = *s.FindBone(name);
    const float flip = yDown ? -1.0f : 1.0f;
    // The skeleton stays at the origin here, so undoing y down takes a change of sign alone, on
    // both the height and the angle.
    return {b.worldX, b.worldY * flip, b.WorldRotationX() * flip};
}

TEST(SkTimelines, PathConstraintsLayBonesAlongThePath)
{
    // Positions are a share of the path's length unless the mode is fixed: 0.5 of 30 is 15. The
    // next bone follows after the bone's length plus the spacing, 10 by default. At 0.9, b1 stands
    // at 27 and b2 would need 37, so it is held at the end, 30. On the square, 0.375 of 40 is 15,
    // halfway up the right side, and b2 at 25 is on the top side heading left. A position of 1.375
    // goes once round to the same place.
    const struct {
        const char* name;
        const char* fields;
        const char* attachment;
        int yDown;
        // In "half translated" b1 goes halfway from (0, 0) to (5, 0). b2 then starts from where
        // the moved and turned b1 carries it, (2.5, 10), and goes halfway to (5, 10), which gives
        // 3.75. In "chain" a bone points at the next bone's place instead of along the tangent:
        // from (5, 0) to (10, 5) is 45 degrees.
        BonePlace b1, b2;
    } cases[] = {
        {"start, along the tangent", "", "line", 0, {5, 0, 90}, {5, 10, 90}},
        {"y down", "", "line", 1, {5, 0, 90}, {5, 10, 90}},
        {"half way", R"("position": 0.5)", "line", 0, {5, 15, 90}, {5, 25, 90}},
        {"held at the open end", R"("position": 0.9)", "line", 0, {5, 27, 90}, {5, 30, 90}},
        {"fixed position", R"("positionMode": "fixed", "position": 4)", "line", 0, {5, 4, 90}, {5, 14, 90}},
        {"length plus spacing", R"("spacing": 2)", "line", 0, {5, 0, 90}, {5, 12, 90}},
        {"fixed spacing", R"("spacingMode": "fixed", "spacing": 5)", "line", 0, {5, 0, 90}, {5, 5, 90}},
        {"percent spacing", R"("spacingMode": "percent", "spacing": 0.5)", "line", 0, {5, 0, 90}, {5, 15, 90}},
        {"half translated", R"("translateMix": 0.5)", "line", 0, {2.5f, 0, 90}, {3.75f, 10, 90}},
        {"not turned", R"("rotateMix": 0)", "line", 0, {5, 0, 0}, {5, 10, 0}},
        {"offset rotation", R"("rotation": 90)", "line", 0, {5, 0, 180}, {5, 10, 180}},
        {"closed, wrapping", R"("position": 0.375)", "square", 0, {10, 5, 90}, {5, 10, 180}},
        {"closed, past the end", R"("position": 1.375)", "square", 0, {10, 5, 90}, {5, 10, 180}},
        {"chain", R"("position": 0.125, "rotateMode": "chain")", "square", 0, {5, 0, 45}, {10, 5, 135}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comma is added just for rows that have extra fields, since a trailing one would not
        // be valid JSON.
        const std::string constraint = std::string(R"({"name": "follow", "bones": ["b1", "b2"], "target": "p")") +
                                       (*c.fields ? ", " : "") + c.fields + "}";
        KitSkeleton kit(PathSkeleton(constraint.c_str(), c.attachment));
        ASSERT_TRUE(kit.skeleton) << kit.error;
        SkBone_SetYDown(c.yDown);
        kit.skeleton->UpdateWorldTransform();
        SkBone_SetYDown(0);
        for (const auto& [name, want] : {std::pair{"b1", c.b1}, std::pair{"b2", c.b2}}) {
            const BonePlace got = Place(*kit.skeleton, name, c.yDown);
            EXPECT_NEAR(got.x, want.x, 1e-3) << name;
            EXPECT_NEAR(got.y, want.y, 1e-3) << name;
            // Angles are compared modulo a full turn, so a bone heading left may report 180 or
            // -180.
            EXPECT_NEAR(std::remainder(got.degrees - want.degrees, 360.0f), 0, 1e-2) << name;
        }
        // The bones' own values stay.
        EXPECT_EQ(kit.skeleton->FindBone("b2")->x, 10);
    }
}

TEST(SkTimelines, PathKeysMoveTheConstraint)
{
    KitSkeleton kit(PathSkeleton(R"({"name": "follow", "bones": ["b1", "b2"], "target": "p"})"));
    ASSERT_TRUE(kit.skeleton) << kit.error;
    // Halfway between the keys the position is 0.25, which is 7.5 along the path of 30. The mix
    // timeline has a single key at 0 s, and its rotateMix of 0 still holds at this time.
    SkAnimation_Apply(*kit.data->FindAnimation("climb"), *kit.skeleton, 0, 0.5f, false, nullptr, 1);
    kit.skeleton->UpdateWorldTransform();
    const BonePlace b1 = Place(*kit.skeleton, "b1", 0);
    EXPECT_NEAR(b1.y, 7.5f, 1e-3);  // a quarter of the way
    EXPECT_NEAR(b1.degrees, 0, 1e-3);  // the keys took the turning away
    // As with the IK constraints, the bones' setup pose includes the path constraints' position
    // and mixes.
    kit.skeleton->SetBonesToSetupPose();
    EXPECT_FLOAT_EQ(kit.skeleton->pathConstraints[0].position, 0);
    EXPECT_FLOAT_EQ(kit.skeleton->pathConstraints[0].rotateMix, 1);
    // Without a path on the slot the bones keep their own places.
    ASSERT_TRUE(kit.skeleton->SetAttachment("p", ""));
    // The slot is now empty, so the constraint has no path to follow and is passed over. b1 is
    // back at the origin and b2 at the end of it, x 10.
    kit.skeleton->UpdateWorldTransform();
    EXPECT_NEAR(kit.skeleton->FindBone("b2")->worldX, 10, 1e-4);

    // The target of a path constraint is a slot, not a bone as for IK, and its list of bones may
    // not be empty. In the last row the constraint itself is sound, but "climb" has keys for
    // "follow" and finds none.
    const struct {
        const char* constraint;
        const char* error;
    } bad[] = {
        {R"({"name": "follow", "bones": ["b1"], "target": "q"})", "target slot not found: q"},
        {R"({"name": "follow", "bones": [], "target": "p"})", "has no bones"},
        {R"({"name": "follow", "bones": ["b1"], "target": "p", "spacingMode": "wide"})",
         "unknown \"spacingMode\" wide"},
        {R"({"name": "other", "bones": ["b1"], "target": "p"})", "path constraint not found: follow"},
    };
    for (const auto& b : bad) {
        KitSkeleton broken(PathSkeleton(b.constraint));
        EXPECT_FALSE(broken.data) << b.constraint;
        EXPECT_NE(broken.error.find(b.error), std::string::npos) << broken.error;
    }
}

}  // namespace

}  // namespace SkTimelines_test
