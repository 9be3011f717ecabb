// Legacy 3D drawing seen from an older-format game's Step event on the GL
// device: a block drawn into a surface, hidden surfaces that do not depend
// on the drawing order, and a face lit by a directional light and by the
// ambient colour. The game prints pixels it reads back, then ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace D3D_e2e_test {

using archive::HeaderDesc;

namespace {

constexpr uint32_t kStep = 3;

// A triangle over the whole 32 x 32 surface at depth z, facing -z, in the
// draw colour, or white of its own (the draw colour's lowest bit is cleared,
// which a light shining on it in full would show).
void Triangle(CBuiltinCalls& c, double z, bool white = false)
{
    c.Num(4).Call("d3d_primitive_begin", 1).Drop();
    const double corners[3][2] = {{-8, -8}, {80, -8}, {-8, 80}};
    for (const auto& p : corners) {
        if (white)
            c.Nums({p[0], p[1], z, 0, 0, -1, 0xFFFFFF, 1}).Call("d3d_vertex_normal_colour", 8).Drop();
        else
            c.Nums({p[0], p[1], z, 0, 0, -1}).Call("d3d_vertex_normal", 6).Drop();
    }
    c.Call("d3d_primitive_end", 0).Drop();
}

// A new 32 x 32 surface, cleared to black, as the target; returns its
// variable-free id by creation order.
void Target(CBuiltinCalls& c, int surface)
{
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Num(surface).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
}

void Centre(CBuiltinCalls& c, int surface)
{
    c.Call("surface_reset_target", 0).Drop();
    c.Nums({double(surface), 16, 16}).Call("surface_getpixel", 3).Print();
}

TEST(D3DGameRun, StepDrawsBlocksHiddenSurfacesAndLightsIntoSurfaces)
{
    CEventGame g;
    CBuiltinCalls& s = g.On(kStep, 0);
    // 0: a red block in 2D.
    Target(s, 0);
    s.Num(255).Call("draw_set_colour", 1).Drop();
    s.Nums({8, 8, 0, 24, 24, 10, -1, 1, 1}).Call("d3d_draw_block", 9).Drop();
    Centre(s, 0);

    // 1 and 2: red near and blue far, in both orders, with hidden surfaces.
    s.Call("d3d_start", 0).Drop();
    s.Num(1).Call("d3d_set_hidden", 1).Drop();
    for (int surface : {1, 2}) {
        Target(s, surface);
        for (int k = 0; k < 2; ++k) {
            const bool nearFirst = surface == 1;
            const bool nearNow = (k == 0) == nearFirst;
            s.Num(nearNow ? 0x0000FF : 0xFF0000).Call("draw_set_colour", 1).Drop();
            Triangle(s, nearNow ? 10 : 100);
        }
        Centre(s, surface);
    }
    s.Call("d3d_end", 0).Drop();

    // 3, 4, 5: a white face lit by light 0, with the light off, and by the
    // ambient colour alone.
    s.Nums({0, 0, 0, 1, 0xFFFFFF}).Call("d3d_light_define_direction", 5).Drop();
    s.Num(0).Call("d3d_light_define_ambient", 1).Drop();
    s.Num(1).Call("d3d_set_lighting", 1).Drop();
    s.Nums({0, 1}).Call("d3d_light_enable", 2).Drop();
    Target(s, 3);
    Triangle(s, 10, true);
    Centre(s, 3);

    s.Nums({0, 0}).Call("d3d_light_enable", 2).Drop();
    Target(s, 4);
    Triangle(s, 10, true);
    Centre(s, 4);
    s.Num(0x808080).Call("d3d_light_define_ambient", 1).Drop();
    Target(s, 5);
    Triangle(s, 10, true);
    Centre(s, 5);
    s.Call("game_end", 0).Drop();

    CGameRun run;
    const CGameRun::Result r = run.Run(g.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_GE(v.size(), 6u) << r.output << r.debugOutput;
    const size_t at = v.size() - 6;
    EXPECT_EQ(v[at], 255) << "the block's front face covers the centre";
    EXPECT_EQ(v[at + 1], 255) << "near drawn first stays in front";
    EXPECT_EQ(v[at + 2], 255) << "near drawn last is in front";
    EXPECT_EQ(v[at + 3], 0xFFFFFF) << "lit head-on by white";
    EXPECT_EQ(v[at + 4], 0) << "no light, black ambient";
    EXPECT_EQ(v[at + 5], 0x808080) << "ambient alone";
}

// One surface drawn into frame after frame with hidden surfaces on: each
// frame clears it (twice: the second clear finds the depth it would write
// already there) and draws one triangle, near and red in odd frames, far
// and blue in even ones. A far triangle is drawn only if the clear after
// the last frame's near one reached the depth buffer.
TEST(D3DGameRun, EveryFrameDrawsBehindWhatTheLastFrameDrewAfterItsClear)
{
    constexpr int kFrames = 6;
    CEventGame g;
    CBuiltinCalls& create = g.On(0, 0);
    create.Nums({32, 32}).Call("surface_create", 2).Drop();
    create.Call("ds_queue_create", 0).Drop();  // the frames' depths
    create.Call("ds_queue_create", 0).Drop();  // and colours
    for (int frame = 0; frame < kFrames + 2; ++frame) {
        const bool nearNow = frame % 2 == 0;
        create.Nums({0, nearNow ? 10.0 : 100.0}).Call("ds_queue_enqueue", 2).Drop();
        create.Nums({1, nearNow ? double(0x0000FF) : double(0xFF0000)}).Call("ds_queue_enqueue", 2).Drop();
    }
    create.Nums({0, kFrames + 1}).Call("alarm_set", 2).Drop();
    g.On(2, 0).Call("game_end", 0).Drop();

    CBuiltinCalls& s = g.On(kStep, 0);
    s.Num(0).Call("surface_set_target", 1).Drop();
    s.Call("d3d_start", 0).Drop();
    s.Num(1).Call("d3d_set_hidden", 1).Drop();
    s.Num(0).Call("draw_clear", 1).Drop();
    s.Num(0).Call("draw_clear", 1).Drop();
    s.Num(1).Call("ds_queue_dequeue", 1).Call("draw_set_colour", 1).Drop();
    // The triangle of Triangle() at the depth the queue gives this frame.
    s.Num(4).Call("d3d_primitive_begin", 1).Drop();
    const double corners[3][2] = {{-8, -8}, {80, -8}, {-8, 80}};
    for (const auto& p : corners) {
        s.Nums({0, 0, -1}).Num(0).Call("ds_queue_head", 1).Nums({p[0], p[1]});
        s.Call("d3d_vertex_normal", 6).Drop();
    }
    s.Call("d3d_primitive_end", 0).Drop();
    s.Num(0).Call("ds_queue_dequeue", 1).Drop();
    s.Call("d3d_end", 0).Drop();
    Centre(s, 0);

    CGameRun run;
    const CGameRun::Result r = run.Run(g.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_GE(v.size(), size_t(kFrames)) << r.output << r.debugOutput;
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t pixel = uint32_t(v[size_t(frame)]);
        if (frame % 2 == 0) {
            EXPECT_EQ(pixel, 0x0000FFu) << "frame " << frame + 1 << ": red, near";
        } else {
            // Blue, far (its channel may come back a step under full).
            EXPECT_EQ(pixel & 0x00FFFFu, 0u) << "frame " << frame + 1 << ": blue, far";
            EXPECT_GE(pixel >> 16, 0xF0u) << "frame " << frame + 1 << ": blue, far";
        }
    }
}

} // namespace

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Models saved into the save area under a path longer than 1,024 bytes and
// loaded back, a model written with LF breaks loaded from the game's folder,
// and a missing file: the files come out with CR LF breaks and the numbers
// the model holds.
TEST(D3DGameRun, ModelsSaveAndLoadThroughFilesOfAnyPathLength)
{
    std::string deep;
    for (int i = 0; i < 6; ++i) deep += std::string(200, char('a' + i)) + "/";
    deep += "model.txt";
    ASSERT_GT(deep.size(), 1024u);

    CBuiltinCalls c;
    c.Call("d3d_model_create", 0).Drop();
    c.Nums({0, 0, 0, 0, 10, 10, 10.123456, 1, 2, 1, 24}).Call("d3d_model_cylinder", 11).Drop();
    c.Text(deep).Num(0).Call("d3d_model_save", 2).Drop();
    c.Call("d3d_model_create", 0).Drop();
    c.Text(deep).Num(1).Call("d3d_model_load", 2).Print();
    c.Text("copy.txt").Num(1).Call("d3d_model_save", 2).Drop();
    c.Text("bundle.txt").Num(1).Call("d3d_model_load", 2).Print();
    c.Text("bundle_copy.txt").Num(1).Call("d3d_model_save", 2).Drop();
    c.Text("missing.txt").Num(1).Call("d3d_model_load", 2).Print();

    CGameRun run;
    {
        std::ofstream bundle(run.Dir() / "bundle.txt", std::ios::binary);
        bundle << "100\n2\n14 0 0 0 5 5 5 1 1\n1";
    }
    const CGameRun::Result r = run.Run(c.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("1\n1\n0\n"), std::string::npos) << r.output;
    EXPECT_NE((r.output + r.debugOutput).find("d3d_model_load - unable to find file missing.txt"), std::string::npos)
        << r.debugOutput;

    const std::filesystem::path area = r.saveArea / HeaderDesc{}.projectName;
    const std::string saved = ReadFile(area / deep);
    EXPECT_EQ(saved, "100\r\n1\r\n11     0.0000     0.0000     0.0000    10.0000    10.0000    10.1235     1.0000"
                     "     2.0000     1.0000    24.0000\r\n");
    EXPECT_EQ(ReadFile(area / "copy.txt"), saved) << "loaded back: closed, 24 steps, four decimals";
    EXPECT_EQ(ReadFile(area / "bundle_copy.txt"),
              "100\r\n2\r\n14     0.0000     0.0000     0.0000     5.0000     5.0000     5.0000     1.0000     1.0000"
              "     0.0000     0.0000\r\n1     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000"
              "     0.0000     0.0000     0.0000\r\n");
}

} // namespace

}  // namespace D3D_e2e_test
