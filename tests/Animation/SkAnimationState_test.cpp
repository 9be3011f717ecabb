/*
 * Checks how animations move a skeleton and when their events are reported. Most tests build a
 * Player, set an animation on a track, step time and compare the arm's pose or the events the
 * listener stored in g_heard. That list is shared by the whole file, so building a Player empties
 * it, and a test must not build a second one while it still needs the first one's events. The last
 * two tests skip the state and apply an animation straight to a skeleton at a given time.
 */
#include "Animation/Kit/SkAnimationState.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkAnimationState_test {

namespace {

// One reported event, copied out field by field so that it can be checked after the step that
// raised it has returned.
struct Heard {
    int track;
    int kind;
    std::string name;
    int intValue;
    float floatValue;
    std::string stringValue;
    bool hasString;
};

std::vector<Heard> g_heard;

void Listen(SkAnimationState&, int track, int kind, const SkEvent* event, int)
{
    // Other kinds of report are dropped, so the size of g_heard counts key events alone.
    if (kind != SK_STATE_EVENT) return;
    g_heard.push_back({track, kind, event->data->name, event->intValue, event->floatValue,
                       event->stringValue, event->hasString});
}

// The members are built in the order they are declared: stateData needs the kit's data and state
// needs stateData. Reordering them would use a member before it exists. The kit's data is
// dereferenced without a check, so the fixture's texts must read without error.
struct Player {
    KitSkeleton kit;
    SkAnimationStateData stateData;
    SkAnimationState state;

    Player() : stateData(*kit.data), state(stateData)
    {
        g_heard.clear();
        state.listener = Listen;
    }
    SkBone& Arm() { return *kit.skeleton->FindBone("arm"); }
    // Moves time on by delta seconds, which may be negative, and then poses the skeleton. Update
    // comes first so that the pose belongs to the new time.
    void Step(float delta)
    {
        state.Update(delta);
        state.Apply(*kit.skeleton);
    }
};

TEST(SkAnimationState, KeysInterpolateLinearlyOrHoldWhenStepped)
{
    // Rotations are relative to the arm's setup angle of 90: "turn" at 0.5 s adds half of 90,
    // giving 135. In the same way "move" scales y from 1 to 0.5 over 2 s, giving 0.75 at 1 s.
    // Values an animation does not key keep their setup value, such as the hand's alpha of 128 /
    // 255.
    const struct {
        const char* animation;
        float time;
        float armRotation, armX, armScaleY, rootRotation, handAlpha;
        const char* bodyAttachment;
    } cases[] = {
        {"turn", 0.5f, 135, 10, 1, 0, 128.0f / 255, "head"},
        {"turn", 5, 180, 10, 1, 0, 128.0f / 255, "head"},  // held at the end
        {"move", 1, 90, 10, 0.75f, 0, 128.0f / 255, "alt"},  // stepped x holds 0
        {"move", 2, 90, 18, 0.5f, 0, 128.0f / 255, ""},     // cleared at 1.5
        {"move", 0.5f, 90, 10, 0.875f, 0, 128.0f / 255, "head"},  // before the first key
        {"short", 0.5f, 90, 10, 1, 180, 128.0f / 255, "head"},  // the short way round
        {"fade", 0.25f, 90, 10, 1, 0, 0.75f, "head"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        Player p;
        ASSERT_TRUE(p.state.SetAnimationByName(0, c.animation, false));
        p.Step(c.time);
        // Folds the difference into -180 to 180, so that angles a full turn apart count as equal;
        // "short" may end at 180 or at -180.
        EXPECT_NEAR(std::remainder(p.Arm().rotation - c.armRotation, 360.0f), 0, 1e-3);
        EXPECT_FLOAT_EQ(p.Arm().x, c.armX);
        EXPECT_FLOAT_EQ(p.Arm().scaleY, c.armScaleY);
        EXPECT_NEAR(std::remainder(p.kit.skeleton->RootBone()->rotation - c.rootRotation, 360.0f), 0, 1e-3);
        EXPECT_FLOAT_EQ(p.kit.skeleton->FindSlot("hand")->a, c.handAlpha);
        // The attachment is null once an animation has cleared it, so it is tested before its name
        // is read.
        const SkAttachment* body = p.kit.skeleton->FindSlot("body")->attachment;
        EXPECT_EQ(body ? body->name : std::string(), c.bodyAttachment);
    }
}

TEST(SkAnimationState, LoopingWrapsAndNegativeDeltasPlayBackwards)
{
    // "turn" lasts 1 s and adds 90 degrees, so a looped 1.25 s lies 0.25 s into the second pass
    // and adds 22.5. A total of -3.75 s wraps to the same 0.25 s.
    const struct {
        bool loop;
        std::vector<float> deltas;
        float armRotation;
    } cases[] = {
        {true, {1.25f}, 90 + 22.5f},
        {true, {0.5f, -0.25f}, 90 + 22.5f},
        {true, {0.1f, -0.2f}, 90 + 81},  // back across the start: 0.9
        {false, {0.1f, -0.2f}, 90},      // held at the start
        {true, {-3.75f}, 90 + 22.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.deltas));
        Player p;
        p.state.SetAnimationByName(0, "turn", c.loop);
        for (float d : c.deltas) p.Step(d);
        EXPECT_NEAR(p.Arm().rotation, c.armRotation, 1e-3);
    }
}

// The "step" key sits at 0.5 s of the 1 s "turn".
TEST(SkAnimationState, EachEventFiresOnceWhenItsKeyIsCrossed)
{
    // A key counts once per crossing in either direction, and stopping on it must not count it
    // again when the next step leaves it. In "second pass" the time reaches 1.6 s and crosses 0.5
    // and 1.5, so two fire. In "back across the start" it goes from 0.1 to -0.6 and crosses the
    // key at -0.5. A single step of 10 s still fires once, not once for each pass.
    const struct {
        const char* name;
        bool loop;
        std::vector<float> deltas;
        size_t fires;
    } cases[] = {
        {"small steps", false, {0.25f, 0.25f, 0.25f, 0.25f}, 1},
        {"landing on the key", false, {0.5f, 0.25f}, 1},
        {"past the end", false, {0.4f, 2, 1}, 1},
        {"one pass", true, {0.4f, 0.4f, 0.4f}, 1},
        {"second pass", true, {0.4f, 0.4f, 0.4f, 0.4f}, 2},
        {"forward, back over it, forward", false, {0.6f, -0.2f, 0.2f}, 3},
        {"back onto the key", false, {0.7f, -0.2f, 0.1f}, 2},
        {"back across the start", true, {0.1f, -0.7f}, 1},
        {"a step longer than a pass", true, {10}, 1},
        {"no step", true, {0.6f, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        p.state.SetAnimationByName(0, "turn", c.loop);
        for (float d : c.deltas) p.Step(d);
        EXPECT_EQ(g_heard.size(), c.fires);
    }
}

TEST(SkAnimationState, ListenerHearsTheTrackAndTheEventValues)
{
    Player p;
    // Setting track 2 first makes the count 3, with the tracks below it left empty.
    p.state.SetAnimationByName(2, "turn", true);
    EXPECT_EQ(p.state.TrackCount(), 3);
    EXPECT_EQ(p.state.GetCurrent(0), nullptr);
    p.Step(0.5f);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].track, 2);
    EXPECT_EQ(g_heard[0].name, "step");
    // The key holds just a time and a name, so the 7 and the 0.5 come from the event's own data.
    EXPECT_EQ(g_heard[0].intValue, 7);
    EXPECT_FLOAT_EQ(g_heard[0].floatValue, 0.5f);
    // The key gave no string: the data's stays with the data.
    EXPECT_FALSE(g_heard[0].hasString);

    // An unknown name, a negative track and the first track past the limit are all refused.
    EXPECT_FALSE(p.state.SetAnimationByName(0, "walk", true));
    EXPECT_FALSE(p.state.SetAnimationByName(-1, "turn", true));
    EXPECT_FALSE(p.state.SetAnimationByName(SK_MAX_TRACKS, "turn", true));
    p.state.ClearTrack(2);
    // Track 7 lies past the three that exist, so clearing it must do nothing.
    p.state.ClearTrack(7);
    EXPECT_EQ(p.state.GetCurrent(2), nullptr);
}

// A listener that replaces the animations while events are reported.
SkAnimationState* g_replacing = nullptr;
void Replace(SkAnimationState& state, int, int kind, const SkEvent*, int)
{
    // Clears every track while the state is still in the middle of reporting to this listener.
    if (kind == SK_STATE_EVENT) {
        state.ClearTracks();
        g_replacing = &state;
    }
}

TEST(SkAnimationState, AListenerMayClearTheTracksItIsToldAbout)
{
    Player p;
    p.state.listener = Replace;
    p.state.SetAnimationByName(0, "turn", true);
    p.state.SetAnimationByName(1, "turn", true);
    // The step crosses the key at 0.5 s on both tracks, so the first report removes tracks the
    // state has not finished with. It has to come through that with no track left.
    p.Step(0.6f);
    EXPECT_EQ(g_replacing, &p.state);
    EXPECT_EQ(p.state.TrackCount(), 0);
}

TEST(SkAnimationState, MixesCrossFadeForTheirDuration)
{
    Player p;
    // A mix has a direction: setting turn to spin leaves spin to turn at 0.
    ASSERT_TRUE(p.stateData.SetMixByName("turn", "spin", 0.5f));
    EXPECT_FALSE(p.stateData.SetMixByName("turn", "walk", 0.5f));
    EXPECT_FLOAT_EQ(p.stateData.GetMix(p.kit.data->FindAnimation("spin"),
                                       p.kit.data->FindAnimation("turn")), 0);
    p.state.SetAnimationByName(0, "turn", false);
    p.Step(1);
    EXPECT_NEAR(p.Arm().rotation, 180, 1e-3);
    p.state.SetAnimationByName(0, "spin", false);
    // The replaced animation stays attached as previous for as long as it is fading out.
    ASSERT_TRUE(p.state.GetCurrent(0)->previous);
    p.Step(0.25f);  // half way from 180 (turn's end) to 0 (spin)
    EXPECT_NEAR(p.Arm().rotation, 90, 1e-3);
    // The fade has now run 0.55 s of its 0.5 s, so the old animation is let go and "spin" alone
    // sets the arm.
    p.Step(0.3f);
    EXPECT_FALSE(p.state.GetCurrent(0)->previous);
    EXPECT_NEAR(p.Arm().rotation, 0, 1e-3);

    // Without a mix the new animation takes over at once.
    p.state.SetAnimationByName(0, "turn", false);
    EXPECT_FALSE(p.state.GetCurrent(0)->previous);
    p.Step(0.5f);
    EXPECT_NEAR(p.Arm().rotation, 135, 1e-3);
}

// "turn" (a "step" key at 0.5 s) fades into "spin" over 0.5 s: the keys
// the fading animation crosses while it fades still fire, those it would
// cross after the fade do not.
TEST(SkAnimationState, AnAnimationFadingOutStillFiresItsEvents)
{
    // The fade's end limits how far "turn" still runs. In the third case it starts at 0.6 s and
    // stops at 1.1 s, short of the next key at 1.5 s, so nothing fires. In the fourth it starts at
    // 0.2 s and stops at 0.7 s, having crossed 0.5 s even though the step was 2 s long.
    const struct {
        const char* name;
        float before;               // "turn" alone
        std::vector<float> deltas;  // after "spin" is set
        size_t fires;
    } cases[] = {
        {"key crossed during the fade", 0.3f, {0.3f}, 1},
        {"key crossed in small steps", 0.2f, {0.1f, 0.1f, 0.1f, 0.1f}, 1},
        {"next pass's key after the fade's end", 0.6f, {0.4f, 0.4f, 0.5f}, 0},
        {"one step past the fade's end", 0.2f, {2}, 1},
        {"fading backwards over the key", 0.6f, {-0.3f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        ASSERT_TRUE(p.stateData.SetMixByName("turn", "spin", 0.5f));
        p.state.SetAnimationByName(0, "turn", true);
        p.Step(c.before);
        // Some cases cross the key before the fade starts; those events must not be counted.
        g_heard.clear();
        p.state.SetAnimationByName(0, "spin", true);
        for (float d : c.deltas) p.Step(d);
        EXPECT_EQ(g_heard.size(), c.fires);
        // The fading animation reports under the track it was replaced on.
        for (const Heard& h : g_heard) EXPECT_EQ(h.track, 0);
    }
}

}  // namespace

namespace {

TEST(SkAnimationState, AnAnimationOfOtherDataTouchesOnlyWhatTheSkeletonHas)
{
    // The animations come from one skeleton's data and are applied to another with fewer bones and
    // no slots, so their bone and slot indices can lie past its end.
    KitSkeleton full;
    KitSkeleton bare(R"({"bones": [{"name": "root"}]})");
    ASSERT_TRUE(full.data && bare.skeleton) << bare.error;
    // "turn" keys bone 1, "fade" slot 1: neither exists in the bare skeleton.
    for (const char* name : {"turn", "fade", "short"})
        SkAnimation_Apply(*full.data->FindAnimation(name), *bare.skeleton, 0, 0.5f, false, nullptr, 1);
    EXPECT_FLOAT_EQ(bare.skeleton->RootBone()->rotation, 180);  // "short" keys the root
}

}  // namespace

namespace {

// Ease-in from 0 to 90 degrees over 1 s, the curve given as an array and
// as numbers; values from solving the cubic exactly.
TEST(SkAnimationState, BezierCurvesEaseBetweenKeys)
{
    // Both spellings give the same four values; the second leaves out "c2", which then has to
    // count as 0.
    const char* curves[] = {R"("curve": [0.5, 0, 1, 0.5])", R"("curve": 0.5, "c3": 1, "c4": 0.5)"};
    for (const char* curve : curves) {
        SCOPED_TRACE(curve);
        const std::string json = std::string(R"({"bones": [{"name": "root"}], "animations": {"ease": {
            "bones": {"root": {"rotate": [{"time": 0, "angle": 0, )") + curve +
                                 R"(}, {"time": 1, "angle": 90}]}}}}})";
        KitSkeleton kit(json);
        ASSERT_TRUE(kit.data) << kit.error;
        const SkAnimation& ease = *kit.data->animations[0];
        for (auto [time, angle] : {std::pair{0.25f, 3.607f}, {0.5f, 14.398f}, {0.75f, 34.202f}}) {
            SkAnimation_Apply(ease, *kit.skeleton, 0, time, false, nullptr, 1);
            // The tolerance of half a degree allows for an approximated curve, yet still tells it
            // from a straight line, which would give 45 degrees at 0.5 s.
            EXPECT_NEAR(kit.skeleton->RootBone()->rotation, angle, 0.5f) << time;
        }
    }
    // An array of three values must be refused with a message, not filled up.
    KitSkeleton bad(R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {
        "rotate": [{"time": 0, "curve": [0.5, 0, 1]}]}}}}})");
    EXPECT_NE(bad.error.find("a curve needs 4 values"), std::string::npos) << bad.error;
}

}  // namespace

}  // namespace SkAnimationState_test
