// The step's event phases on loaded games.
#include "Run/RoomGame.h"
#include "Run/Run_Command.h"

namespace Run_Step_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

// Makes a room holding the given instances. The list is taken by value and moved into the room, so
// callers can pass it as a braced list.
RoomDesc RoomWith(std::vector<RoomInstanceDesc> instances, const char* name = "r0")
{
    RoomDesc r{.name = name};
    r.instances = std::move(instances);
    return r;
}

} // namespace

TEST_F(CRoomGame, AlarmSetInCreateFiresInTheThirdStepAndOnlyWithAHandler)
{
    GameDesc g;
    g.codes = {"create", "alarm"};
    g.objects = {ObjectDesc{.name = "WithAlarm", .events = {{0, 0, 0}, {2, 0, 1}}},
                 ObjectDesc{.name = "WithoutAlarm", .events = {{0, 0, 0}}}};
    g.rooms = {RoomWith({{.object = 0, .id = 100001}, {.object = 1, .id = 100002}})};
    g.roomOrder = {0};
    Load(g);
    // Both objects use code 0 for Create, so this hook sets the alarm to 3 on both instances.
    Hooks()[0] = [](CInstance* self, CInstance*) { self->m_alarm[0] = 3; };
    Run_StartGame();
    Frames(2);
    EXPECT_EQ(Count("alarm"), 0);
    Frames(1);
    ASSERT_EQ(Count("alarm"), 1);
    // The logged step counts from 0. The alarm goes from 3 to 2, 1 and 0 in three steps, and the
    // event comes in the one where it reaches 0.
    EXPECT_EQ(Log().back().step, 2);  // the third step
    EXPECT_EQ(Log().back().number, 0);
    Frames(2);
    EXPECT_EQ(Count("alarm"), 1);
    // A fired alarm rests at -1, so it does not fire again until it is set.
    EXPECT_EQ(Instance_Find(100001)->m_alarm[0], -1);
    // Without an alarm event the value is not counted down at all: after five steps it is still 3.
    EXPECT_EQ(Instance_Find(100002)->m_alarm[0], 3);
}

TEST_F(CRoomGame, RoomGotoInStepSkipsEndStepDrawAndScroll)
{
    GameDesc g;
    g.codes = {"step", "end_step"};
    g.objects = {ObjectDesc{.name = "A", .events = {{3, 0, 0}, {3, 2, 1}}}};
    g.rooms = {RoomWith({{.object = 0, .id = 100001}}), RoomDesc{.name = "r1"}};
    g.rooms[0]->backgrounds[0].hspeed = 4;
    g.roomOrder = {0, 1};
    Load(g);
    Hooks()[0] = [](CInstance* self, CInstance*) { Call("room_goto", self, {1}); };
    Run_StartGame();
    Frames(1);
    // The request made in Step cuts the frame short, so End Step of the same instance is missing.
    EXPECT_EQ(Codes(), std::vector<std::string>{"step"});
    // A frame that is cut short by a room change does not count as a step; the next frame runs to
    // its end and does.
    EXPECT_EQ(RunState_Get().stepCounter, 0);
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);
    Frames(1);
    EXPECT_EQ(RunState_Get().stepCounter, 1);
}

TEST_F(CRoomGame, CompletedStepScrollsBackgroundsAndCountsTheStep)
{
    GameDesc g;
    g.rooms = {RoomDesc{.name = "r0"}};
    g.rooms[0]->backgrounds[2].hspeed = 3;
    g.rooms[0]->backgrounds[2].vspeed = -2;
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(2);
    EXPECT_EQ(RunState_Get().stepCounter, 2);
    // Two steps at hspeed 3 give 6, and two at vspeed -2 give -4.
    EXPECT_EQ(Room_Current()->backgrounds[2].x, 6.0f);
    EXPECT_EQ(Room_Current()->backgrounds[2].y, -4.0f);
}

TEST_F(CRoomGame, InstanceMadeInBeginStepGetsThatFramesStepButNotItsBeginStep)
{
    GameDesc g;
    g.codes = {"maker_begin", "made_begin", "made_step"};
    g.objects = {ObjectDesc{.name = "Maker", .events = {{3, 1, 0}}},
                 ObjectDesc{.name = "Made", .events = {{3, 1, 1}, {3, 0, 2}}}};
    g.rooms = {RoomWith({{.object = 0, .id = 100001}})};
    g.roomOrder = {0};
    Load(g);
    // The check keeps it to a single new instance, though the maker's Begin Step runs in every
    // frame.
    Hooks()[0] = [](CInstance*, CInstance*) {
        if (InstancesOf(1).empty()) Instance_Create(0, 0, 1);
    };
    Run_StartGame();
    Frames(1);
    // The new instance misses the Begin Step phase it was made in but is present by the Step phase
    // of the same frame.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"maker_begin", "made_step"}));
    Frames(1);
    EXPECT_EQ(Count("made_begin"), 1);
}

TEST_F(CRoomGame, OutsideRoomFiresOncePerLeaveAndIntersectEveryStep)
{
    GameDesc g;
    g.codes = {"create", "outside", "boundary"};
    g.objects = {ObjectDesc{.name = "A", .events = {{0, 0, 0}, {7, 0, 1}, {7, 1, 2}}}};
    g.rooms = {RoomWith({{.x = 638, .y = 100, .object = 0, .id = 100001}})};
    g.roomOrder = {0};
    Load(g);
    // From x 638 the instance goes to 643 and then 648, so it is outside in both of the first two
    // steps.
    Hooks()[0] = [](CInstance* self, CInstance*) { self->SetHSpeed(5); };
    Run_StartGame();
    Frames(2);  // 643, 648: outside
    // Outside Room fires on the change from inside to outside, not for each step spent there. The
    // boundary event fires in both steps.
    EXPECT_EQ(Count("outside"), 1);
    EXPECT_EQ(Count("boundary"), 2);
    CInstance* a = Instance_Find(100001);
    a->SetHSpeed(0);
    // Coming back inside makes Outside Room ready to fire again, which the jump to -50 then shows.
    a->m_x = 100;
    Frames(1);  // back inside
    EXPECT_EQ(Count("outside"), 1);
    EXPECT_EQ(Count("boundary"), 2);
    a->m_x = -50;
    Frames(1);
    EXPECT_EQ(Count("outside"), 2);
    EXPECT_EQ(Count("boundary"), 3);
}

TEST_F(CRoomGame, MotionMovesByTheSpeedsAfterFrictionAndGravity)
{
    GameDesc g;
    g.codes = {"create"};
    g.objects = {ObjectDesc{.name = "A", .events = {{0, 0, 0}}}};
    g.rooms = {RoomWith({{.x = 100, .y = 100, .object = 0, .id = 100001}})};
    g.roomOrder = {0};
    Load(g);
    Hooks()[0] = [](CInstance* self, CInstance*) {
        self->SetSpeed(3);
        self->m_friction = 1;
    };
    Run_StartGame();
    Frames(1);
    CInstance* a = Instance_Find(100001);
    // Friction is taken off before the move: speed 3 becomes 2, so x goes from 100 to 102.
    EXPECT_FLOAT_EQ(a->m_x, 102.0f);
    EXPECT_FLOAT_EQ(a->m_xprevious, 100.0f);
    // The next step moves by 1 to 103. Friction then brings the speed to 0, and it stays there.
    Frames(3);  // 1, then stopped without reversing
    EXPECT_FLOAT_EQ(a->m_x, 103.0f);
    EXPECT_EQ(a->m_speed, 0.0f);
}

TEST_F(CRoomGame, DirectionAndSpeedFollowTheComponents)
{
    struct Case {
        float h, v, direction, speed;
    };
    // Angles run counter-clockwise from the right while y grows downwards, so v = 1 points to 270.
    // For 3, 4 the speed is 5 and the direction is 360 - 53.1301 = 306.8699.
    const Case cases[] = {{0, 0, 0, 0}, {-1, 0, 180, 1}, {0, 1, 270, 1}, {0, -2, 90, 2}, {3, 4, 306.8699f, 5}};
    CInstance inst(0, 0, 1, -1, false);
    for (const Case& c : cases) {
        inst.m_hspeed = c.h;
        inst.m_vspeed = c.v;
        inst.UpdateFromComponents();
        EXPECT_NEAR(inst.m_direction, c.direction, 1e-3) << c.h << "," << c.v;
        EXPECT_FLOAT_EQ(inst.m_speed, c.speed);
    }
    inst.SetDirection(90);
    inst.SetSpeed(3);
    EXPECT_EQ(inst.m_hspeed, 0.0f);  // snapped from a tiny cosine
    EXPECT_EQ(inst.m_vspeed, -3.0f);
    // Directions are brought into the range from 0 up to but not including 360: -90 becomes 270
    // and 720 becomes 0.
    inst.SetDirection(-90);
    EXPECT_EQ(inst.m_direction, 270.0f);
    inst.SetDirection(720);
    EXPECT_EQ(inst.m_direction, 0.0f);
    // Alarms are numbered 0 to 11. Setting number 12 has no effect, and reading it gives -1.
    inst.SetAlarm(12, 5);
    EXPECT_EQ(inst.GetAlarm(12), -1);
}

}  // namespace Run_Step_test
