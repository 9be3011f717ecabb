// Paths read from the archive and followed through the real step, ending
// with the End of Path event.
#include "Path/Path.h"
#include "Run/RoomGame.h"

namespace Run_Path_test {

using archive::ObjectDesc;
using archive::PathDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class PathGame : public CRoomGame {
protected:
    void TearDown() override
    {
        CRoomGame::TearDown();
        Path_ResetAll();
    }
    // Object 0 starts its path in its Create event with the arguments given
    // to path_start; End of Path is logged as "end".
    void StartWith(std::vector<double> pathStart, std::vector<std::optional<PathDesc>> paths)
    {
        GameDesc g;
        g.codes = {"create", "end"};
        g.objects = {ObjectDesc{.name = "walker", .events = {{0, 0, 0}, {7, 8, 1}}}};
        RoomDesc r0{.name = "r0"};
        r0.instances = std::vector<RoomInstanceDesc>{{.x = 3, .y = 4, .object = 0, .id = 100001}};
        g.rooms = {r0};
        g.roomOrder = {0};
        g.paths = std::move(paths);
        Load(g);
        Hooks()[0] = [pathStart](CInstance* self, CInstance*) { Call("path_start", self, pathStart); };
        Run_StartGame();
    }
};

PathDesc Line()
{
    return PathDesc{.name = "line", .points = {{100, 50}, {120, 50}, {120, 70}}};
}

} // namespace

TEST_F(PathGame, AbsolutePathIsFollowedToItsEndAndEndOfPathFiresOnce)
{
    // Length 40 at speed 10: a quarter of the path each step.
    StartWith({0, 10, 0, 1}, {Line()});
    CInstance* w = Instance_Find(100001);
    ASSERT_EQ(w->m_pathIndex, 0);
    EXPECT_EQ(w->m_x, 100.0f);  // moved to the path's start
    EXPECT_EQ(w->m_y, 50.0f);
    const struct {
        float x, y, position;
    } steps[] = {{110, 50, 0.25f}, {120, 50, 0.5f}, {120, 60, 0.75f}, {120, 70, 1}};
    for (const auto& s : steps) {
        Frames(1);
        EXPECT_FLOAT_EQ(w->m_x, s.x);
        EXPECT_FLOAT_EQ(w->m_y, s.y);
        EXPECT_FLOAT_EQ(w->m_pathPosition, s.position);
        // The path alone moves it: speed reads 0, direction along the path.
        EXPECT_EQ(w->m_speed, 0.0f);
    }
    EXPECT_EQ(w->m_direction, 270.0f);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(Log().back().step, 3);
    EXPECT_EQ(w->m_pathIndex, -1);
    Frames(2);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_FLOAT_EQ(w->m_x, 120);
    EXPECT_FLOAT_EQ(w->m_y, 70);
}

TEST_F(PathGame, RelativePathStartsWhereTheInstanceStandsAndRestarts)
{
    // End action 1 (restart) at speed 20: the end every second step.
    StartWith({0, 20, 1, 0}, {Line()});
    CInstance* w = Instance_Find(100001);
    EXPECT_EQ(w->m_x, 3.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(w->m_x, 23);
    EXPECT_FLOAT_EQ(w->m_y, 4);
    Frames(1);
    EXPECT_FLOAT_EQ(w->m_pathPosition, 0);
    EXPECT_FLOAT_EQ(w->m_x, 3);
    EXPECT_EQ(Count("end"), 1);
    Frames(2);
    EXPECT_EQ(Count("end"), 2);
    EXPECT_EQ(w->m_pathIndex, 0);
}

// A path that does not exist is not followed, yet path_start still sets the
// path speed and end action; the instance stays where it is.
TEST_F(PathGame, MissingPathStillTakesSpeedAndEndAction)
{
    StartWith({5, 7, 2, 1}, {Line()});
    CInstance* w = Instance_Find(100001);
    EXPECT_EQ(w->m_pathIndex, -1);
    EXPECT_EQ(w->m_pathSpeed, 7.0f);
    EXPECT_EQ(w->m_pathEndAction, 2);
    EXPECT_EQ(w->m_x, 3.0f);
    Frames(2);
    EXPECT_EQ(w->m_x, 3.0f);
    EXPECT_EQ(Count("end"), 0);
}

}  // namespace Run_Path_test
