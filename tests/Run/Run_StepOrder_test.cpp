// The order of a whole step's phases, seen from the events a game receives,
// and the image advance with its wrapping and Animation End.
#include "Object/Collision_Tree.h"
#include "Object/Instance_Table.h"
#include "Option/GameOptions.h"
#include "Run/RoomGame.h"
#include "Sprite/SpriteTestUtil.h"

namespace Run_StepOrder_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class StepOrder : public CRoomGame {
protected:
    // Sprite 0: 16 x 16, one frame; sprite 1: the same with two frames.
    void StartWithSprites(const GameDesc& g)
    {
        Load(g);
        Options_SetDefaults();
        archive::SpriteDesc one;
        one.name = "one";
        one.width = one.height = 16;
        one.bboxRight = one.bboxBottom = 15;
        one.frames.resize(1);
        archive::SpriteDesc two = one;
        two.name = "two";
        two.frames.resize(2);
        sprites = std::make_unique<CSpriteTableFixture>(std::vector<std::optional<archive::SpriteDesc>>{one, two});
        ASSERT_TRUE(sprites->result);
        Run_StartGame();
    }
    void TearDown() override
    {
        CRoomGame::TearDown();
        RTree_Free();
        sprites.reset();
        Options_SetDefaults();
    }
    std::unique_ptr<CSpriteTableFixture> sprites;
};

} // namespace

// One instance takes part in every phase; the log of one step is the
// phase order.
TEST_F(StepOrder, EveryPhaseOfAStepInItsPlace)
{
    GameDesc g;
    g.codes = {"create", "begin_step", "moment", "alarm", "step", "outside", "intersect",
               "collision", "end_step", "animation_end", "path_end"};
    g.objects = {ObjectDesc{.name = "actor",
                            .sprite = 0,
                            .events = {{0, 0, 0},
                                       {3, 1, 1},
                                       {2, 0, 3},
                                       {3, 0, 4},
                                       {7, 0, 5},
                                       {7, 1, 6},
                                       {4, 1, 7},
                                       {3, 2, 8},
                                       {7, 7, 9}}},
                 ObjectDesc{.name = "block", .sprite = 0},
                 ObjectDesc{.name = "walker", .events = {{7, 8, 10}}}};
    g.paths = {archive::PathDesc{.name = "short", .points = {{0, 0}, {10, 0}}}};
    g.timelines = {archive::TimelineDesc{.name = "tl", .moments = {{0, 2}, {1, 2}, {2, 2}}}};
    RoomDesc r{.name = "r0"};
    // The actor sits across the left edge, on the block.
    r.instances = std::vector<RoomInstanceDesc>{{.x = -8, .y = 10, .object = 0, .id = 100001},
                                                {.x = 0, .y = 12, .object = 1, .id = 100002},
                                                {.x = 300, .y = 300, .object = 2, .id = 100003}};
    g.rooms = {r};
    g.roomOrder = {0};
    StartWithSprites(g);
    // Restarted every step: its path is shorter than one step.
    Instance_Find(100003)->StartPath(0, 100, 1, 0, true, 1);
    CInstance* actor = Instance_Find(100001);
    actor->m_alarm[0] = 1;
    actor->m_timelineIndex = 0;
    actor->m_timelineRunning = 1;
    Log().clear();
    Frames(1);
    const std::vector<std::string> expected{"animation_end", "begin_step", "moment",    "alarm",    "step",
                                            "path_end",      "intersect",  "collision", "end_step"};
    EXPECT_EQ(Codes(), expected);
    // The next step runs the same phases in the same order (the alarm has
    // run out; the one-frame sprite wraps every step).
    Log().clear();
    Frames(1);
    std::vector<std::string> second = expected;
    second.erase(second.begin() + 3);
    EXPECT_EQ(Codes(), second);
    // Leaving the room: Outside Room once, in the boundary phase.
    actor->SetPosition(-100, 10);
    Log().clear();
    Frames(2);
    EXPECT_EQ(Count("outside"), 1);
    EXPECT_EQ(Codes()[5], "outside");
    EXPECT_EQ(Codes()[6], "intersect");
}

// image_index advances by image_speed once a step; at or past the frame
// count (or below 0) it wraps once and Animation End fires.
TEST_F(StepOrder, ImageAdvanceWrapsOnceAndFiresAnimationEnd)
{
    GameDesc g;
    g.codes = {"animation_end"};
    g.objects = {ObjectDesc{.name = "two", .sprite = 1, .events = {{7, 7, 0}}},
                 ObjectDesc{.name = "none", .events = {{7, 7, 0}}}};
    RoomDesc r{.name = "r0"};
    r.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}, {.object = 1, .id = 100002}};
    g.rooms = {r};
    g.roomOrder = {0};
    StartWithSprites(g);
    struct Case {
        int32_t instance;
        float start, speed, after;
        bool end;
    };
    const Case cases[] = {
        {100001, 0, 1, 1, false},    {100001, 1, 1, 0, true},   {100001, 1.5f, 0.5f, 0, true},
        {100001, 0, -1, 1, true},    {100001, 0, 5, 3, true},   {100001, 0.25f, 0, 0.25f, false},
        {100001, 1.75f, 0.5f, 0.25f, true},
        // Without a sprite there are no frames: the index only grows.
        {100002, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.instance << " from " << c.start << " by " << c.speed);
        CInstance* i = Instance_Find(c.instance);
        i->m_imageIndex = c.start;
        i->m_imageSpeed = c.speed;
        Log().clear();
        Frames(1);
        EXPECT_FLOAT_EQ(i->m_imageIndex, c.after);
        EXPECT_EQ(Count("animation_end"), c.end ? 1 : 0);
        if (c.end && !Log().empty()) {
            EXPECT_EQ(Log().front().self, c.instance);
        }
        i->m_imageSpeed = 0;
        i->m_imageIndex = 0;
    }
}

}  // namespace Run_StepOrder_test
