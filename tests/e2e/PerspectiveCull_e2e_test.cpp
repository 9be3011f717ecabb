// A newer-format game looks at its room through a perspective camera: the
// room rectangle stands for the visible area in sprite culling, yet the
// camera shows a different part of the world. What is drawn is read back
// from the screen after several frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"

namespace PerspectiveCull_e2e_test {

using namespace archive;

namespace {

constexpr uint32_t Red = 0xFFFF0000u;

// A 16 x 16 red sprite, 0.
void WriteRedSprite(CArchiveWriter& w)
{
    WriteOneColourSprite(w, "spr_red", Red, 16, true);
}

} // namespace

// The camera of view 0 gets a perspective projection and is moved to
// (-80, 0): at the room's plane it shows x from -80 to 240. A sprite at
// x = -50 lies outside the room, which is what culling sees of a
// perspective camera, but inside the camera's view: it is drawn, at screen
// x 30. One at x = 100 is inside both (screen x 180); one at x = 280 is
// inside the room but outside the camera's view and shows nowhere.
TEST(PerspectiveCullGameRun, SpritesAreCulledByWhatThePerspectiveCameraSees)
{
    CEventGame game;
    game.room.width = 320;
    game.room.height = 240;
    game.room.flags = 1;
    game.room.views[0] = RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
    game.more = WriteRedSprite;
    CBuiltinCalls& create = game.On(0, 0);
    auto camera = [&create]() -> void { create.Num(0).Call("view_get_camera", 1); };
    create.Nums({1, -0.75, 1, 32000}).Call("matrix_build_projection_perspective", 4);
    camera();
    create.Call("camera_set_proj_mat", 2).Drop();
    create.Nums({-80, 0});
    camera();
    create.Call("camera_set_view_pos", 3).Drop();
    create.Nums({0, 5}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& draw = game.On(8, 0);
    for (double x : {-50.0, 100.0, 280.0}) draw.Nums({0, 0, x, 112}).Call("draw_sprite", 4).Drop();
    CBuiltinCalls& gui = game.On(8, 64);
    gui.Text("drawn").Print();
    gui.Text("shot.png").Call("screen_save", 1).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 320;
    h.windowHeight = 240;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    size_t frames = 0;
    for (size_t at = 0; (at = r.output.find("drawn\n", at)) != std::string::npos; ++at) ++frames;
    EXPECT_GE(frames, 4u) << r.output;
    const DecodedImage shot = FindSavedPng(r.saveArea, "shot.png");
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 240);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * shot.width + x)]; };
    EXPECT_EQ(at(38, 120), Red) << "the sprite outside the room but in the camera's view";
    EXPECT_EQ(at(188, 120), Red) << "the sprite inside both";
    int red = 0;
    for (uint32_t p : shot.pixels) red += p == Red;
    EXPECT_EQ(red, 2 * 16 * 16) << "only the two sprites the camera sees";
}

}  // namespace PerspectiveCull_e2e_test
