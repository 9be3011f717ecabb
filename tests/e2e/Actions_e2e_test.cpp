// The action builtins met as a game meets them: an older-format game whose
// instance runs actions in its events (or whose room runs them inside
// with-blocks) prints what they changed, and the numbers are checked.
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

#include <string>
#include <vector>

namespace Actions_e2e_test {

using namespace archive;

namespace {

constexpr double kThing = 100000;

// Prints a variable of an instance.
void Get(CBuiltinCalls& c, const char* name, double id = kThing)
{
    c.Text(name).Num(id).Call("variable_instance_get", 2).Print();
}

void Act(CBuiltinCalls& c, const char* action, const std::vector<double>& args)
{
    c.Nums(args).Call(action, uint16_t(args.size())).Drop();
}

void Ask(CBuiltinCalls& c, const char* question, const std::vector<double>& args)
{
    c.Nums(args).Call(question, uint16_t(args.size())).Print();
}

// Runs the calls inside a with-block over the target.
template <class Body>
void With(CBuiltinCalls& c, int32_t target, const std::string& tag, Body body)
{
    c.a.PushInt(target).PushEnv(tag + "_end").Label(tag + "_body");
    body();
    c.a.Label(tag + "_end").PopEnv(tag + "_body");
}

HeaderDesc OlderHeader()
{
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 64;
    h.windowHeight = 48;
    return h;
}

// A headless run ends after the room's creation code, so the games have one
// even when their work is done in the instance's Create event, which runs
// before it.
CGameRun::Result RunEvents(CEventGame& game)
{
    if (game.creation.a.words.empty()) game.creation.Num(0).Drop();
    CGameRun run;
    return run.Run(game.Game(OlderHeader()), 30);
}

CEventGame OneThingAt(float x, float y)
{
    CEventGame game;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = int32_t(x), .y = int32_t(y), .object = 0, .id = 100000}};
    return game;
}

std::string Reports(const CGameRun::Result& r)
{
    return r.output + r.debugOutput + r.stderrText;
}

void ExpectPrinted(const CGameRun::Result& r, const std::vector<double>& want)
{
    ASSERT_EQ(r.exitCode, 0) << Reports(r);
    const std::vector<double> got = PrintedNumbers(r.output);
    ASSERT_EQ(got.size(), want.size()) << r.output;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << "value " << i << "\n" << r.output;
}

} // namespace

// Motion actions in the instance's Create event, absolute and relative: the
// position, speeds, gravity and friction they leave; the direction text of
// action_move (a lone middle '1' stops, a short text is refused).
TEST(ActionsGameRun, MotionActionsAbsoluteAndRelative)
{
    CEventGame game = OneThingAt(10, 20);
    CBuiltinCalls& c = game.On(0, 0);
    Act(c, "action_move_to", {5, 6});
    Get(c, "x"), Get(c, "y");
    Act(c, "action_set_relative", {1});
    Act(c, "action_move_to", {5, 6});
    Get(c, "x"), Get(c, "y");
    Act(c, "action_set_hspeed", {3});
    Act(c, "action_set_hspeed", {3});
    Get(c, "hspeed");
    Act(c, "action_set_relative", {0});
    Act(c, "action_reverse_xdir", {});
    Get(c, "hspeed");
    Act(c, "action_set_motion", {90, 4});
    c.Num(2).Text("000010000").Call("action_move", 2).Drop();
    Get(c, "speed"), Get(c, "direction");
    Act(c, "action_set_motion", {90, 4});
    c.Num(1).Text("00").Call("action_move", 2).Drop();
    Get(c, "speed"), Get(c, "direction");
    Act(c, "action_move_start", {});
    Get(c, "x"), Get(c, "y");
    Act(c, "action_set_relative", {1});
    Act(c, "action_set_gravity", {10, 0.5});
    Act(c, "action_set_friction", {0.25});
    Act(c, "action_set_friction", {0.25});
    Get(c, "gravity_direction"), Get(c, "gravity"), Get(c, "friction");
    Act(c, "action_set_relative", {0});

    const CGameRun::Result r = RunEvents(game);
    ExpectPrinted(r, {5, 6, 10, 12, 6, -6, 0, 0, 4, 90, 10, 20, 280, 0.5, 0.5});
    EXPECT_NE(Reports(r).find("Wrong argument to action_move()."), std::string::npos) << Reports(r);
}

// Actions act on self: run by the room inside with-blocks they move each
// instance the block reaches, relative to that instance's own position.
TEST(ActionsGameRun, ActionsInsideWithBlocksActOnEachInstance)
{
    CEventGame game;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 20, .object = 0, .id = 100000},
                                                        {.x = 100, .y = 200, .object = 0, .id = 100001}};
    CBuiltinCalls& c = game.creation;
    Act(c, "action_set_relative", {1});
    With(c, 0, "all", [&] { Act(c, "action_move_to", {1, 2}); });
    With(c, 100001, "one", [&] { Act(c, "action_set_vspeed", {3}); });
    Act(c, "action_set_relative", {0});
    Get(c, "x", 100000), Get(c, "y", 100000), Get(c, "vspeed", 100000);
    Get(c, "x", 100001), Get(c, "y", 100001), Get(c, "vspeed", 100001);
    ExpectPrinted(RunEvents(game), {11, 22, 0, 101, 202, 3});
}

// Instance and sprite actions on self: a relative creation, the report for a
// missing object, the transform with both mirrors, the blend, and the
// instance killing itself.
TEST(ActionsGameRun, InstanceAndSpriteActions)
{
    CEventGame game = OneThingAt(10, 20);
    CBuiltinCalls& c = game.creation;
    With(c, 100000, "self", [&] {
        Act(c, "action_set_relative", {1});
        Act(c, "action_create_object", {0, 5, 5});
        Act(c, "action_set_relative", {0});
        Act(c, "action_create_object", {7, 0, 0});
        Act(c, "action_sprite_transform", {2, 3, 45, 3});
        Act(c, "action_sprite_colour", {255, 0.5});
    });
    c.Num(0).Call("instance_number", 1).Print();
    Get(c, "x", 100001), Get(c, "y", 100001);
    Get(c, "image_xscale"), Get(c, "image_yscale"), Get(c, "image_angle");
    Get(c, "image_blend"), Get(c, "image_alpha");
    With(c, 100000, "kill", [&] { Act(c, "action_kill_object", {}); });
    c.Num(0).Call("instance_number", 1).Print();
    c.Num(kThing).Call("instance_exists", 1).Print();

    const CGameRun::Result r = RunEvents(game);
    ExpectPrinted(r, {2, 15, 25, -2, -3, 45, 255, 0.5, 1, 0});
    EXPECT_NE(Reports(r).find("Creating instance for non-existing object: 7"), std::string::npos) << Reports(r);
}

// Questions put a real 1 or 0 in the result (action_if the value itself);
// any negation is the caller's. The comparison operations of
// action_if_variable and action_if_number, dice of one side, free places
// and the room order of a one-room game.
TEST(ActionsGameRun, QuestionActionsAnswerOneOrZero)
{
    CEventGame game = OneThingAt(10, 20);
    CBuiltinCalls& c = game.On(0, 0);
    Ask(c, "action_if_dice", {1});
    Ask(c, "action_if", {7});
    const struct {
        double a, b, op, answer;
    } variables[] = {{3, 5, 1, 1}, {5, 3, 1, 0}, {3, 5, 2, 0}, {5, 3, 2, 1}, {5, 5, 3, 1},
                     {6, 5, 3, 0}, {5, 5, 4, 1}, {4, 5, 4, 0}, {5, 5, 0, 1}, {4, 5, 0, 0}};
    for (const auto& v : variables) Ask(c, "action_if_variable", {v.a, v.b, v.op});
    Ask(c, "action_if_number", {0, 1, 0});
    Ask(c, "action_if_number", {0, 2, 1});
    Ask(c, "action_if_number", {0, 1, 2});
    Ask(c, "action_if_empty", {0, 0, 1});
    Ask(c, "action_if_collision", {0, 0, 1});
    Ask(c, "action_if_previous_room", {});
    Ask(c, "action_if_next_room", {});
    // The caller negates: not action_if_next_room().
    c.Call("action_if_next_room", 0);
    c.a.Conv(vmasm::V, vmasm::B).Op(OP_NOT, vmasm::B, vmasm::B).Conv(vmasm::B, vmasm::V);
    c.Print();

    std::vector<double> want{1, 7};
    for (const auto& v : variables) want.push_back(v.answer);
    for (double d : {1, 1, 0, 1, 0, 0, 0, 1}) want.push_back(d);
    ExpectPrinted(RunEvents(game), want);
}

// Score, lives and health: absolute and relative sets, the three-way
// questions, and No More Lives running once when lives fall from 1 to 0 by
// a relative -1, not again from 0.
TEST(ActionsGameRun, ScoreLivesAndHealth)
{
    CEventGame game = OneThingAt(0, 0);
    CBuiltinCalls& c = game.On(0, 0);
    game.On(7, 6).Num(777).Print();
    Act(c, "action_set_score", {10});
    Act(c, "action_set_relative", {1});
    Act(c, "action_set_score", {5});
    Ask(c, "action_if_score", {15, 0});
    Ask(c, "action_if_score", {20, 1});
    Ask(c, "action_if_score", {10, 2});
    Ask(c, "action_if_score", {16, 0});
    Act(c, "action_set_relative", {0});
    Act(c, "action_set_life", {1});
    Act(c, "action_set_relative", {1});
    Act(c, "action_set_life", {-1});
    Ask(c, "action_if_life", {0, 0});
    Act(c, "action_set_life", {-1});
    Ask(c, "action_if_life", {-1, 0});
    Act(c, "action_set_health", {-10.5});
    Ask(c, "action_if_health", {89.5, 0});
    Act(c, "action_set_relative", {0});
    ExpectPrinted(RunEvents(game), {1, 1, 1, 0, 777, 1, 1, 1});
}

// Alarms and timelines on self: a relative alarm that is off takes the
// steps as they are, one that runs adds them; timeline start, loop and stop.
TEST(ActionsGameRun, AlarmAndTimelineActions)
{
    CEventGame game = OneThingAt(0, 0);
    CBuiltinCalls& c = game.On(0, 0);
    Act(c, "action_set_alarm", {5, 0});
    Act(c, "action_set_relative", {1});
    Act(c, "action_set_alarm", {5, 1});
    Act(c, "action_set_alarm", {5, 0});
    Act(c, "action_set_relative", {0});
    c.Num(0).Call("alarm_get", 1).Print();
    c.Num(1).Call("alarm_get", 1).Print();
    Act(c, "action_timeline_set", {0, 3, 1, 1});
    Get(c, "timeline_position"), Get(c, "timeline_running"), Get(c, "timeline_loop");
    Act(c, "action_timeline_start", {});
    Get(c, "timeline_running");
    Act(c, "action_timeline_stop", {});
    Get(c, "timeline_position"), Get(c, "timeline_running");
    ExpectPrinted(RunEvents(game), {10, 5, 3, 0, 1, 1, 0, 0});
}

// Drawing actions read back from a surface: a health bar with bar colour 2
// is all black, a filled rectangle takes the action colour, a horizontal
// gradient runs from its first colour on the left to its second on the
// right; a missing sprite is reported.
TEST(ActionsGameRun, DrawingActionsReadBackFromASurface)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0xFFFFFF).Call("draw_clear", 1).Drop();
    Act(c, "action_draw_health", {0, 0, 15, 15, 0, 2});
    Act(c, "action_colour", {0x0000FF});
    Act(c, "action_draw_rectangle", {16, 0, 31, 15, 0});
    Act(c, "action_draw_gradient_hor", {0, 16, 31, 31, 0xFF0000, 0x00FF00});
    Act(c, "action_draw_sprite", {9, 0, 0, 0});
    c.Call("surface_reset_target", 0).Drop();
    for (const auto& p : {std::pair{8, 8}, std::pair{24, 8}, std::pair{0, 24}, std::pair{31, 24}})
        c.Nums({0, double(p.first), double(p.second)}).Call("surface_getpixel", 3).Print();

    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(OlderHeader()), 30);
    ASSERT_EQ(r.exitCode, 0) << Reports(r);
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_EQ(v.size(), 4u) << r.output;
    EXPECT_EQ(v[0], 0) << "bar colour 2 is black";
    EXPECT_EQ(v[1], 0x0000FF) << "the action colour";
    const uint32_t left = uint32_t(v[2]), right = uint32_t(v[3]);
    EXPECT_GT((left >> 16) & 0xFF, 0xF0u) << "blue on the left";
    EXPECT_LT((left >> 8) & 0xFF, 0x10u);
    EXPECT_GT((right >> 8) & 0xFF, 0xF0u) << "green on the right";
    EXPECT_LT((right >> 16) & 0xFF, 0x10u);
    EXPECT_NE(Reports(r).find("Trying to draw a non-existing sprite."), std::string::npos) << Reports(r);
}

// Resource and particle actions: the reports for an emitter not yet made,
// a missing resource to replace and an empty snapshot name; once an emitter
// and a type are in their slots a burst makes particles.
TEST(ActionsGameRun, ParticleAndResourceActions)
{
    CBuiltinCalls c;
    c.Nums({0, 0, 10}).Call("action_partemit_burst", 3).Drop();
    c.Num(1).Text("none.png").Num(5).Call("action_replace_sprite", 3).Drop();
    c.Text("").Call("action_snapshot", 1).Drop();
    Act(c, "action_partemit_create", {0, 0, 0, 10, 0, 10});
    Act(c, "action_parttype_create_old", {0, 0, 1, 1, 255, 255});
    Act(c, "action_parttype_life", {0, 100, 100});
    Act(c, "action_partemit_burst", {0, 0, 10});
    Act(c, "action_partemit_burst", {99, 0, 10});
    c.Num(0).Call("part_particles_count", 1).Print();

    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(OlderHeader()), 30);
    ASSERT_EQ(r.exitCode, 0) << Reports(r);
    EXPECT_EQ(PrintedNumbers(r.output), std::vector<double>{10}) << r.output;
    for (const char* message : {"The particle emitter must first be created.",
                                "Trying to replace non-existing resource.",
                                "Trying to save screen to empty image file name."})
        EXPECT_NE(Reports(r).find(message), std::string::npos) << message << "\n" << Reports(r);
}

}  // namespace Actions_e2e_test
