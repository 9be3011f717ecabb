// Posing skeleton records from frame numbers, the events a pose runs, and
// what drawing writes into the vertex batch.
#include <algorithm>
#include <cmath>

#include "Animation/EventData.h"
#include "Animation/SkeletonFixture.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsIdTable.h"

namespace Skeleton_Pose_test {

namespace {

// "walk" lasts 2 s: 60 frames at 30 fps. A step of one frame advances it by
// 1/30 s, also from the last frame to the next loop's first; two draws in
// one step apply it once and run the pose event twice.
TEST_F(CSkeletonTest, FramesStepTheAnimationByOneFrameEach)
{
    LoadSkeleton();
    CSkeletonInstance* r = Record();
    r->SetAnimation("walk");
    EXPECT_EQ(r->GetFrameCount(0), 60);
    EXPECT_EQ(Self()->GetImageNumber(), 60);
    m_fps = 60;
    EXPECT_EQ(r->GetFrameCount(0), 120) << "frames follow the game's rate";
    m_fps = 30;

    r->Pose(0, 0, 0, 1, 1, 0, nullptr);
    for (int f = 1; f <= 59; ++f) r->Pose(f, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(Track0()->time, 59.0f / 30.0f, 1e-4);
    r->Pose(60, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(Track0()->time, 2.0f, 1e-4) << "59 -> 60 is one step forward, not back to the start";
    r->Pose(61, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(Track0()->time, 61.0f / 30.0f, 1e-4);
    r->Pose(70, 0, 0, 1, 1, 0, nullptr);
    r->Pose(65, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(Track0()->time, 65.0f / 30.0f, 1e-4) << "a jump back runs the animation backwards";

    r->Pose(58, 0, 0, 1, 1, 0, nullptr);
    Self()->m_imageIndex = 59;
    events.clear();
    const float before = Track0()->time;
    DrawSelf();
    DrawSelf();
    EXPECT_NEAR(Track0()->time - before, 1.0f / 30.0f, 1e-4) << "one frame, applied once";
    EXPECT_EQ(events, (std::vector<int32_t>{kSkeletonPoseEvent, kSkeletonPoseEvent}));
}

// A negative x scale flips the skeleton; the root keeps a positive scale.
TEST_F(CSkeletonTest, NegativeScalesFlipAndKeepTheRootScalePositive)
{
    LoadSkeleton();
    CSkeletonInstance* r = Record();
    r->Pose(0, 5, 6, -2, 1, 0, nullptr);
    const SkSkeleton& s = *r->Kit()->skeleton;
    EXPECT_TRUE(s.flipX);
    EXPECT_FALSE(s.flipY);
    EXPECT_EQ(s.RootBone()->scaleX, 2.0f);
    EXPECT_EQ(s.x, 5.0f);
    r->Pose(0, 5, 6, 1, -3, 0, nullptr);
    EXPECT_FALSE(s.flipX);
    EXPECT_TRUE(s.flipY);
    EXPECT_EQ(s.RootBone()->scaleY, 3.0f);
}

// Frames of a track: the time 2.5 s of a 2 s animation at 30 fps is frame
// 15; setting a frame wraps it into the animation.
TEST_F(CSkeletonTest, TrackFramesWrapIntoTheAnimation)
{
    LoadSkeleton();
    CSkeletonInstance* r = Record();
    r->SetAnimation("walk");
    Track0()->time = 2.5f;
    EXPECT_FLOAT_EQ(Call("skeleton_animation_get_frame", {N(0)}, Self()).val, 15.0f);
    Call("skeleton_animation_set_frame", {N(0), N(-15)}, Self());
    EXPECT_NEAR(Track0()->time, 1.5f, 1e-5);
    EXPECT_TRUE(r->m_changed);
    EXPECT_EQ(r->GetFrame(3), 0.0f) << "an empty track";
    m_fps = 0;
    EXPECT_EQ(r->GetFrame(0), 0.0f);
}

// Animation events: the map holds the key's values, "string" falls back to
// the event's own string, then to ""; event_data is -1 again afterwards.
TEST_F(CSkeletonTest, AnimationEventsCarryTheirDataInAMap)
{
    LoadSkeleton();
    struct Seen {
        std::string name, text;
        double track, integer, real;
    };
    std::vector<Seen> seen;
    auto read = [](CDS_KeyMap* m, const char* key, std::string* text) {
        RValue k;
        RValue_SetUndefined(&k);
        RValue_InitString(&k, key);
        const KeyMapEntry* e = m->Find(&k);
        RValue_Release(&k);
        if (!e) return -1.0;
        if (text) *text = RValue_Kind(&e->value) == VALUE_STRING ? RValue_GetText(&e->value) : "?";
        return e->value.val;
    };
    onEvent = [&](CInstance*, int32_t subtype) {
        if (subtype != kSkeletonAnimationEvent) return;
        CDS_KeyMap* m = Ds_MapTable().Get(EventData_MapId());
        ASSERT_NE(m, nullptr);
        Seen s{};
        read(m, "name", &s.name);
        read(m, "string", &s.text);
        s.track = read(m, "track", nullptr);
        s.integer = read(m, "integer", nullptr);
        s.real = read(m, "float", nullptr);
        seen.push_back(s);
    };
    Record()->SetAnimation("turn");
    for (int f = 0; f <= 29; ++f) {
        Self()->m_imageIndex = float(f);
        DrawSelf();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "hit");
    EXPECT_EQ(seen[0].text, "dflt");
    EXPECT_EQ(seen[0].integer, 7);
    EXPECT_EQ(seen[0].real, 1.5);
    EXPECT_EQ(seen[0].track, 0);
    EXPECT_EQ(seen[1].name, "quiet");
    EXPECT_EQ(seen[1].text, "");
    EXPECT_EQ(EventData_MapId(), -1);

    // Without a drawing instance no event runs.
    seen.clear();
    CSkeletonInstance* r = Record();
    r->Pose(45, 0, 0, 1, 1, 0, nullptr);
    EXPECT_TRUE(seen.empty());
}

// A script in the animation event or the pose event may change the
// instance's sprite, which lets its record go: the record lives until the
// pose that runs the script has returned.
TEST_F(CSkeletonTest, AnEventMayLetTheRecordGoWhileItIsPosed)
{
    for (int32_t when : {kSkeletonAnimationEvent, kSkeletonPoseEvent}) {
        SCOPED_TRACE(when);
        LoadSkeleton();
        Record()->SetAnimation("turn");
        onEvent = [&](CInstance* i, int32_t subtype) {
            if (subtype == when) i->SetSprite(-1);
        };
        Self()->m_imageIndex = 20;
        DrawSelf();
        EXPECT_EQ(Self()->m_skeleton, nullptr);
        EXPECT_EQ(Self()->GetSkeleton(), nullptr);
        onEvent = nullptr;
        Drawn();
    }
}

// A region draws 6 vertices, a mesh of 12 triangle indices 12, a bounding
// box none.
TEST_F(CSkeletonTest, AttachmentsDrawTheirVertexCounts)
{
    LoadSkeleton();
    CSkeletonInstance* r = Record();
    struct Case {
        const char* slot;
        const char* attachment;
        size_t vertices;
    };
    const Case cases[] = {{"arm", "arm", 6}, {"mesh", "mesh", 12}, {"box", "box", 0}};
    for (const Case& c : cases) {
        for (const char* slot : {"arm", "mesh", "box"}) r->SetAttachment(slot, nullptr, false);
        r->SetAttachment(c.slot, c.attachment, false);
        ASSERT_STREQ(r->GetAttachmentName(c.slot), c.attachment);
        DrawSelf();
        EXPECT_EQ(Drawn().size(), c.vertices) << c.slot;
    }
}

// The region's corners go out as top-left, top-right, bottom-right twice,
// bottom-left, top-left: the arm reaches 32 pixels along x from the root at
// (100, 50) and turns with the bone.
TEST_F(CSkeletonTest, RegionCornersFollowTheBone)
{
    LoadSkeleton({.box = false, .mesh = false});
    Self()->m_x = 100;
    Self()->m_y = 50;
    DrawSelf();
    std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const QuadVertex& q : v) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        EXPECT_EQ(q.colour, 0xFFFFFFFFu);
    }
    EXPECT_NEAR(minX, 100, 1e-3);
    EXPECT_NEAR(maxX, 132, 1e-3);
    EXPECT_NEAR(maxY - minY, 4, 1e-3);
    EXPECT_EQ(v[2].x, v[3].x);
    EXPECT_EQ(v[0].x, v[5].x);

    Self()->m_imageAngle = 90;
    DrawSelf();
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    for (const QuadVertex& q : v) EXPECT_NEAR(q.x, 100, 2.01) << "turned a quarter: the arm stands upright";
}

// The vertex colour: slot and skeleton colours times the blend colour's
// channels and the alpha, packed as 0xAARRGGBB.
TEST_F(CSkeletonTest, VertexColourMultipliesBlendAndAlpha)
{
    LoadSkeleton({.box = false, .mesh = false});
    Self()->m_imageBlend = 0x0000FF;  // red in the engine's order
    Self()->m_imageAlpha = 0.5f;
    DrawSelf();
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].colour, 0x7FFF0000u);
}

// draw_skeleton_time: the named animation at a time, a record for the call
// only; an animation of no length draws its first frame.
TEST_F(CSkeletonTest, DrawAtTimePosesAFreshRecord)
{
    LoadSkeleton({.box = false, .mesh = false});
    auto armAngle = [&](const std::vector<QuadVertex>& v) {
        // Corner 0 is the arm's far top corner: its direction from the root.
        float far = 0;
        size_t at = 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (std::hypot(v[i].x, v[i].y) > far) far = std::hypot(v[i].x, v[i].y), at = i;
        return std::atan2(std::fabs(v[at].y), std::fabs(v[at].x)) * 180.0 / 3.14159265;
    };
    Call("draw_skeleton_time", {N(0), S("turn"), S("default"), N(0.9), N(0), N(0), N(1), N(1), N(0), N(0xFFFFFF), N(1)});
    EXPECT_NEAR(armAngle(Drawn()), 81, 5);
    Call("draw_skeleton_time", {N(0), S("turn"), S("default"), N(0.5), N(0), N(0), N(1), N(1), N(0), N(0xFFFFFF), N(1)});
    EXPECT_NEAR(armAngle(Drawn()), 45, 5);
    Call("draw_skeleton_time", {N(0), S("still"), S("default"), N(7.0), N(0), N(0), N(1), N(1), N(0), N(0xFFFFFF), N(1)});
    EXPECT_NEAR(armAngle(Drawn()), 0, 5) << "no length: frame 0, whose pose is the setup pose";
    EXPECT_EQ(Self()->m_skeleton, nullptr) << "no instance record was made";
}

// Copying an instance copies its record: the same animation, skin, shown
// attachments and pose.
TEST_F(CSkeletonTest, CopiesKeepAnimationAttachmentsAndPose)
{
    LoadSkeleton();
    CSkeletonInstance* r = Record();
    r->SetAnimation("walk");
    r->SetAttachment("arm", nullptr, false);
    r->SetAttachment("mesh", "mesh", false);
    r->m_drawCollision = true;
    r->Pose(30, 10, 20, 1, 1, 0, nullptr);
    CSkeletonInstance copy;
    copy.CopyFrom(*r);
    EXPECT_STREQ(copy.GetAnimationName(0), "walk");
    EXPECT_STREQ(copy.GetAttachmentName("mesh"), "mesh");
    EXPECT_TRUE(copy.m_drawCollision);
    EXPECT_EQ(copy.m_currentFrame, 30);
    EXPECT_NEAR(copy.Kit()->skeleton->FindBone("arm")->rotation, Bone("arm")->rotation, 1e-3);
    EXPECT_EQ(copy.Kit()->skeleton->x, 10.0f);
}

// A record whose texts the kit rejects reports why and leaves a skeleton
// sprite without data: it draws nothing, collides with nothing, and its
// instance's record has no skeleton.
TEST_F(CSkeletonTest, RejectedTextsLeaveASpriteWithoutData)
{
    struct Case {
        const char* what;
        std::string json, atlas;
    };
    const Case cases[] = {
        {"a slot on a missing bone", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"nobone"}]})",
         SkeletonAtlas()},
        {"not JSON", "{\"bones\":[", SkeletonAtlas()},
        {"an atlas region before any page", SkeletonJson(), "arm\n  xy: 0, 0\n  size: 8, 4\n"},
    };
    for (const Case& c : cases) {
        m_console.text.clear();
        Load({SkeletonSpriteDesc(c.json, c.atlas)});
        Self()->m_spriteIndex = 0;
        const CSprite* s = Sprite_Get(0);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->m_kind, SpriteKind_Skeleton) << c.what;
        ASSERT_NE(s->m_skeleton, nullptr) << c.what;
        EXPECT_FALSE(s->m_skeleton->IsValid()) << c.what;
        EXPECT_NE(m_console.text.find("Error: "), std::string::npos) << c.what << ": " << m_console.text;
        CSkeletonInstance* r = Record();
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_FALSE(r->HasSkeleton()) << c.what;
        DrawSelf();
        EXPECT_TRUE(Drawn().empty()) << c.what;
        EXPECT_FALSE(Self()->CollidePoint(0, 0, true)) << c.what;
        EXPECT_EQ(Self()->GetImageNumber(), 0) << c.what;
        Self()->FreeSkeleton();
    }
}

} // namespace

}  // namespace Skeleton_Pose_test
