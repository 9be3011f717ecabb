// A game with a skeleton sprite: two bones, a red region on the child on a
// one-page atlas, an animation turning the child a quarter turn in 1 s with
// one event key at 0.5 s. The instance draws itself into a surface when it
// is made and again in its first step, half a second of animation later:
// its animation event prints the event's name and ends the game, and the
// pixels read back show the arm turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Animation/SkeletonTexts.h"
#include "e2e/InputEvents.h"

namespace Skeleton_e2e_test {

namespace {

TEST(SkeletonGameRun, AnAnimationEventRunsAndTheArmTurns)
{
    CEventGame game;
    game.sprite = 0;
    game.more = [](archive::CArchiveWriter& w) {
        archive::WriteSprites(
            w, {SkeletonSpriteDesc(SkeletonJson({.box = false, .mesh = false}), SkeletonAtlas(), "spr_skel", 0xFFFF0000u)},
            false);
    };
    game.room.instances = std::vector<archive::RoomInstanceDesc>{{.x = 16, .y = 16, .object = 0, .id = 100000}};
    // Create draws the arm unturned into a new surface (id 0), then moves
    // the animation to its 15th frame (0.5 s); the first step draws again.
    auto drawAndRead = [](CBuiltinCalls& c) {
        c.Num(0).Call("surface_set_target", 1).Drop();
        c.Num(0).Call("draw_clear", 1).Drop();
        c.Call("draw_self", 0).Drop();
        c.Call("surface_reset_target", 0).Drop();
        // The arm unturned covers (40, 16); turned 45 degrees either way it
        // covers (30, 30) or (30, 2).
        for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 16}, {30, 30}, {30, 2}})
            c.Nums({0, double(x), double(y)}).Call("surface_getpixel", 3).Print();
        c.Text("drawn").Print();
    };
    CBuiltinCalls& create = game.On(0, 0);
    create.Nums({64, 64}).Call("surface_create", 2).Drop();
    drawAndRead(create);
    create.Nums({0, 15}).Call("skeleton_animation_set_frame", 2).Drop();
    drawAndRead(game.On(3, 0));
    // The event map is among the game's first maps (the runner may have made
    // some of its own before): its "name" is the event's.
    CBuiltinCalls& event = game.On(7, 59);
    for (int id = 0; id < 4; ++id) event.Text("name").Num(id).Call("ds_map_find_value", 2).Print();
    event.Call("game_end", 0).Drop();
    archive::HeaderDesc h;
    h.majorVersion = 1;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    std::istringstream lines(r.output);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    // Create draws the arm unturned: along x only.
    const auto created = std::find(out.begin(), out.end(), "drawn");
    ASSERT_GE(created - out.begin(), 3) << r.output;
    EXPECT_EQ(created[-3], "255") << r.output;
    EXPECT_EQ(created[-2], "0");
    EXPECT_EQ(created[-1], "0");
    const auto hit = std::find(out.begin(), out.end(), "hit");
    ASSERT_NE(hit, out.end()) << r.output;
    // After the event's four lines, the pixels of the first step: the arm
    // has turned 45 degrees, up the screen.
    const auto drawn = std::find(hit, out.end(), "drawn");
    ASSERT_NE(drawn, out.end()) << r.output;
    const auto step = drawn - 3;
    EXPECT_EQ(step[0], "0") << "no longer along x";
    EXPECT_EQ(step[1], "0");
    EXPECT_EQ(step[2], "255");
    EXPECT_EQ(std::count(out.begin(), out.end(), "hit"), 1);
}

// "turn" (an event key at 0.5 s) fades into "walk" over a second: as the
// instance steps, the fading animation reaches its key and the event runs,
// with "walk" already the animation of track 0. The alarm ends a game whose
// event never comes.
TEST(SkeletonGameRun, AnAnimationFadingOutStillRunsItsEvents)
{
    CEventGame game;
    game.sprite = 0;
    game.more = [](archive::CArchiveWriter& w) {
        archive::WriteSprites(w, {SkeletonSpriteDesc(SkeletonJson({.box = false, .mesh = false}), SkeletonAtlas())},
                              false);
    };
    game.room.instances = std::vector<archive::RoomInstanceDesc>{{.x = 16, .y = 16, .object = 0, .id = 100000}};
    CBuiltinCalls& create = game.On(0, 0);
    create.Text("turn").Call("skeleton_animation_set", 1).Drop();
    create.Num(1).Text("walk").Text("turn").Call("skeleton_animation_mix", 3).Drop();
    create.Text("walk").Call("skeleton_animation_set", 1).Drop();
    create.Nums({0, 60}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& event = game.On(7, 59);
    event.Text("event").Print();
    event.Call("skeleton_animation_get", 0).Print();
    event.Call("game_end", 0).Drop();
    CBuiltinCalls& alarm = game.On(2, 0);
    alarm.Text("no event").Print();
    alarm.Call("game_end", 0).Drop();
    archive::HeaderDesc h;
    h.majorVersion = 1;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("event\nwalk\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("no event"), std::string::npos) << r.output;
}

} // namespace

}  // namespace Skeleton_e2e_test
