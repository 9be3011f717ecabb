// A game plans on a grid: its creation code forbids a cell, finds a path
// round it, copies the grid into a ds_grid, draws the grid into a surface
// and reads the cells' colours back, and asks for a grid too large to make;
// and a game whose Draw event draws its grid every frame shows the cells as
// they stand frames later.
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics_API/ImageCodec.h"

namespace MotionGrid_e2e_test {

using namespace archive;

TEST(MotionGridGameRun, AGridIsPlannedOnCopiedAndDrawn)
{
    CBuiltinCalls c;
    // 3 x 2 cells of 8 x 6 pixels from (2, 2); cell (1, 0) forbidden.
    c.Nums({2, 2, 3, 2, 8, 6}).Call("mp_grid_create", 6).Print();
    c.Nums({0, 1, 0}).Call("mp_grid_add_cell", 3).Drop();
    c.Call("path_add", 0).Drop();
    c.Nums({0, 0, 3, 4, 20, 4, 0}).Call("mp_grid_path", 7).Print();
    c.Num(0).Call("path_get_number", 1).Print();
    for (int i = 0; i < 5; ++i) {
        c.Nums({0, double(i)}).Call("path_get_point_x", 2).Print();
        c.Nums({0, double(i)}).Call("path_get_point_y", 2).Print();
    }
    c.Nums({3, 2}).Call("ds_grid_create", 2).Drop();
    c.Nums({0, 0}).Call("mp_grid_to_ds_grid", 2).Drop();
    c.Nums({0, 1, 0}).Call("ds_grid_get", 3).Print();
    c.Nums({0, 1, 1}).Call("ds_grid_get", 3).Print();

    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(0).Call("mp_grid_draw", 1).Drop();
    c.Call("surface_reset_target", 0).Drop();
    const struct {
        int x, y;
        double colour;
    } probes[] = {{5, 5, 0x008000},  {13, 5, 0x0000FF}, {10, 5, 0x0000FF}, {5, 11, 0x008000}, {13, 11, 0x008000},
                  {21, 13, 0x008000}, {1, 1, 0},        {27, 5, 0},        {5, 15, 0}};
    for (const auto& p : probes) c.Nums({0, double(p.x), double(p.y)}).Call("surface_getpixel", 3).Print();

    // Ten thousand million cells: refused, nothing allocated.
    c.Nums({0, 0, 100000, 100000, 1, 1}).Call("mp_grid_create", 6).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    const CGameRun::Result r = c.Run(h);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    const size_t n = 3 + 10 + 2 + std::size(probes) + 1;
    ASSERT_GE(v.size(), n) << r.output;
    const size_t at = v.size() - n;
    // Round the forbidden cell below it, through the centres of row 1.
    const std::vector<double> path(v.begin() + long(at), v.begin() + long(at + 13));
    EXPECT_EQ(path, (std::vector<double>{0, 1, 5, 3, 4, 6, 11, 14, 11, 22, 11, 20, 4})) << r.output;
    EXPECT_EQ(v[at + 13], -1) << "the forbidden cell in the ds_grid";
    EXPECT_EQ(v[at + 14], 0);
    for (size_t i = 0; i < std::size(probes); ++i)
        EXPECT_EQ(v[at + 15 + i], probes[i].colour) << probes[i].x << "," << probes[i].y;
    EXPECT_EQ(v.back(), -1);
    EXPECT_NE(r.output.find("mp_grid_create: grid sizes out of range"), std::string::npos) << r.output;
}

// The grid of 8 x 6 pixel cells from (2, 2) drawn by the instance's Draw
// event every frame; four frames in, an alarm frees cell (1, 0) and forbids
// (0, 1), and three frames later the screen shows the change.
TEST(MotionGridGameRun, TheDrawnGridFollowsItsCellsFrameAfterFrame)
{
    CEventGame game;
    game.room.colour = 0x804020;
    CBuiltinCalls& create = game.On(0, 0);
    create.Nums({2, 2, 3, 2, 8, 6}).Call("mp_grid_create", 6).Drop();
    create.Nums({0, 1, 0}).Call("mp_grid_add_cell", 3).Drop();
    create.Nums({0, 4}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& first = game.On(2, 0);
    first.Nums({0, 1, 0}).Call("mp_grid_clear_cell", 3).Drop();
    first.Nums({0, 0, 1}).Call("mp_grid_add_cell", 3).Drop();
    first.Nums({1, 3}).Call("alarm_set", 2).Drop();
    game.On(2, 1).Text("grid.png").Call("screen_save", 1).Drop().Call("game_end", 0).Drop();
    game.On(8, 0).Num(0).Call("mp_grid_draw", 1).Drop();
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 640;
    h.windowHeight = 480;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;

    DecodedImage shot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(r.saveArea)) {
        if (entry.path().filename() != "grid.png") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << f.rdbuf();
        const std::string data = bytes.str();
        ASSERT_TRUE(PNG_Decode(data.data(), data.size(), shot, false));
    }
    ASSERT_EQ(shot.width, 640) << "grid.png is not in the save area";
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
    constexpr uint32_t Green = 0xFF008000u, Red = 0xFFFF0000u, Room = 0xFF204080u;
    EXPECT_EQ(at(14, 5), Green) << "cell (1, 0), freed";
    EXPECT_EQ(at(6, 11), Red) << "cell (0, 1), forbidden";
    EXPECT_EQ(at(6, 5), Green);
    EXPECT_EQ(at(22, 11), Green);
    EXPECT_EQ(at(1, 1), Room);
    EXPECT_EQ(at(30, 20), Room);
}

}  // namespace MotionGrid_e2e_test
