// Whole frames of older-format games drawn by the runner: two views over a
// room of sprite instances and legacy tiles, read back from a screenshot
// that the game takes in its first Draw GUI event.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "archive/SpriteChunk.h"

namespace RoomDraw_e2e_test {

using namespace archive;

namespace {

constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Green = 0xFF00FF00u;
// The room colour 0x804020 (blue, green, red bytes) as the screen shows it.
constexpr uint32_t RoomColour = 0x804020u, RoomArgb = 0xFF204080u;

// A game with a 16 × 16 red sprite (0), 32 × 32 blue (0) and green (1)
// backgrounds, a tile set (2), the red object (0), and a controller object (1)
// whose Draw GUI event runs the calls. The room is given by the caller; its
// instances and tiles name those resources.
// With create given, the controller's Create event runs those calls; the
// shaders are written before the string pool.
CArchiveWriter DrawGame(const CBuiltinCalls& gui, RoomDesc room, uint32_t windowWidth, uint32_t windowHeight,
                        uint32_t major = 1, const CBuiltinCalls* create = nullptr,
                        const std::vector<std::optional<ShaderDesc>>& shaders = {})
{
    const bool newer = major >= 2;
    HeaderDesc h;
    h.majorVersion = major;
    h.windowWidth = windowWidth;
    h.windowHeight = windowHeight;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 0, .y = 0, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0},
            PageItemDesc{.x = 16, .y = 0, .w = 32, .h = 32, .cw = 32, .ch = 32, .uw = 32, .uh = 32, .page = 0},
            PageItemDesc{.x = 48, .y = 0, .w = 32, .h = 32, .cw = 32, .ch = 32, .uw = 32, .uh = 32, .page = 0},
            PageItemDesc{.x = 80, .y = 0, .w = 32, .h = 16, .cw = 32, .ch = 16, .uw = 32, .uh = 16, .page = 0}});
    std::vector<uint32_t> page(128 * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 80; ++x)
            page[size_t(y) * 128 + size_t(x)] = x < 16 ? (y < 16 ? Red : 0) : x < 48 ? Blue : Green;
    // The tile set's second 16 × 16 tile: red on its left half, green on its right.
    for (int y = 0; y < 16; ++y)
        for (int x = 96; x < 112; ++x) page[size_t(y) * 128 + size_t(x)] = x < 104 ? Red : Green;
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(128, 32, page)}}, newer);
    SpriteDesc sprite;
    sprite.name = "spr_red";
    sprite.width = sprite.height = 16;
    sprite.bboxRight = sprite.bboxBottom = 15;
    sprite.frames = {items[0]};
    WriteSprites(w, {sprite}, newer);
    BackgroundDesc blue, green;
    blue.name = "bg_blue";
    green.name = "bg_green";
    blue.entry = items[1];
    green.entry = items[2];
    // Background 2: a tile set of two 16 × 16 tiles in two columns; tile
    // index 1 shows the second, index 2 nothing (its table entry is 0).
    BackgroundDesc tiles;
    tiles.name = "ts_halves";
    tiles.entry = items[3];
    tiles.tileWidth = tiles.tileHeight = 16;
    tiles.tileWords[2] = 2;
    tiles.framesPerTile = 1;
    tiles.tileCount = 3;
    tiles.tiles = {0, 1, 0};
    WriteBackgrounds(w, {blue, green, tiles}, newer);

    std::vector<CCallCode> code{{"brl_Object_ctl_8_64", &gui}};
    if (create) code.push_back({"brl_Object_ctl_0_0", create});
    const std::vector<Label> starts = WriteCallCode(w, code);
    ObjectDesc red{.name = "obj_red", .sprite = 0};
    ObjectDesc ctl{.name = "obj_ctl"};
    ctl.events.push_back({8, 64, 0});
    if (create) ctl.events.push_back({0, 0, 1});
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {red, ctl});
    room.name = "first";
    room.format = int16_t(newer ? 2 : 1);
    room.creationCode = -1;
    WriteRooms(w, {room});
    if (!shaders.empty()) WriteShaders(w, shaders);
    PatchCallTexts(w, code, starts);
    return w;
}

} // namespace

// In both archive formats, view 0 shows the room's top-left quarter in the left port, view 1 the
// bottom-right quarter in the right port; in the older format sprites draw in
// front of deeper tiles and behind shallower ones.
TEST(RoomDrawGameRun, TwoViewsDrawInstancesAndTilesByDepth)
{
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        RoomDesc room;
        room.colour = RoomColour;
        room.flags = 1;  // views
        room.views[0] = RoomViewDesc{.visible = true, .viewX = 0, .viewY = 0, .viewW = 320, .viewH = 240,
                                     .portX = 0, .portY = 0, .portW = 320, .portH = 240};
        room.views[1] = RoomViewDesc{.visible = true, .viewX = 320, .viewY = 240, .viewW = 320, .viewH = 240,
                                     .portX = 320, .portY = 0, .portW = 320, .portH = 240};
        room.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = 0, .id = 100001},
                                                       {.x = 400, .y = 300, .object = 0, .id = 100002},
                                                       {.x = 0, .y = 0, .object = 1, .id = 100003}};
        room.tiles = std::vector<RoomTileDesc>{
            {.x = 100, .y = 100, .background = 0, .width = 32, .height = 32, .depth = 10, .id = 10000001},
            {.x = 400, .y = 300, .background = 1, .width = 32, .height = 32, .depth = -10, .id = 10000002}};
        CBuiltinCalls gui;
        gui.Call("window_get_width", 0).Print();
        gui.Call("window_get_height", 0).Print();
        gui.Text("shot.png").Call("screen_save", 1).Drop();
        gui.Call("game_end", 0).Drop();

        CGameRun run;
        const CGameRun::Result r = run.Run(DrawGame(gui, room, 640, 240, major), 20);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        EXPECT_NE(r.output.find("640\n240\n"), std::string::npos) << r.output;
        const DecodedImage shot = FindSavedPng(r.saveArea, "shot.png");
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 240);
        auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
        EXPECT_EQ(at(104, 104), Red);
        if (major == 1) {
            EXPECT_EQ(at(124, 124), Blue);
            EXPECT_EQ(at(404, 64), Green);
        } else {
            // The instances stand on layers, and a room with layers draws
            // its tiles from them: the room's tile list is not drawn.
            EXPECT_EQ(at(124, 124), RoomArgb);
            EXPECT_EQ(at(404, 64), Red);
        }
        for (const auto& p : std::vector<std::pair<int, int>>{{10, 10}, {200, 50}, {319, 239}, {330, 10}, {600, 200}})
            EXPECT_EQ(at(p.first, p.second), RoomArgb) << p.first << ", " << p.second;
    }
}

// A Draw event that sets a surface and never resets it cuts every frame
// short with the report: the Draw GUI event never runs. Reset, it runs.
TEST(RoomDrawGameRun, ASurfaceLeftSetByADrawEventSkipsTheGui)
{
    for (bool reset : {false, true}) {
        CEventGame game;
        CBuiltinCalls& create = game.On(0, 0);
        create.Nums({8, 8}).Call("surface_create", 2).Drop();
        // Cut short, the GUI never ends the game: an alarm does, thirty
        // frames on (a time limit instead failed on a loaded machine).
        create.Nums({0, 30}).Call("alarm_set", 2).Drop();
        game.On(2, 0).Call("game_end", 0).Drop();
        CBuiltinCalls& draw = game.On(8, 0);
        draw.Num(0).Call("surface_set_target", 1).Drop();
        if (reset) draw.Call("surface_reset_target", 0).Drop();
        game.On(8, 64).Text("gui ran").Print().Call("game_end", 0).Drop();
        HeaderDesc h;
        h.majorVersion = 1;
        CGameRun run;
        const CGameRun::Result r = run.Run(game.Game(h), 60);
        const std::string all = r.output + r.debugOutput + r.stderrText;
        const char* report = "Unbalanced surface stack. You MUST use surface_reset_target() for each set.";
        const bool reported = all.find(report) != std::string::npos;
        EXPECT_EQ(reported, !reset) << all;
        EXPECT_EQ(all.find("gui ran") != std::string::npos, reset) << all;
        EXPECT_EQ(r.exitCode, 0) << all;
    }
}

// An application surface resized to 320 × 120 by the game fills a 640 × 480
// window; keeping its aspect it is shown at (0, 120, 640, 240) between bars
// of the window colour.
TEST(RoomDrawGameRun, TheApplicationSurfaceKeepsItsAspectWhenAsked)
{
    constexpr double kApplicationSurface = -17899859;  // 0xFEEEDEAD
    constexpr uint32_t Grey = 0xFFC0C0C0u;             // the room's default colour
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        CEventGame game;
        CBuiltinCalls& create = game.On(0, 0);
        create.Num(255).Call("window_set_colour", 1).Drop();
        create.Nums({kApplicationSurface, 320, 120}).Call("surface_resize", 3).Drop();
        game.On(8, 64).Text("shot.png").Call("screen_save", 1).Drop().Call("game_end", 0).Drop();
        HeaderDesc h;
        h.majorVersion = 1;
        h.windowWidth = 640;
        h.windowHeight = 480;
        h.infoFlags = keep ? 16 : 0;
        CGameRun run;
        const CGameRun::Result r = run.Run(game.Game(h), 20);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        const DecodedImage shot = FindSavedPng(r.saveArea, "shot.png");
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 480);
        auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
        EXPECT_EQ(at(320, 240), Grey);
        EXPECT_EQ(at(320, 60), keep ? Red : Grey);
        EXPECT_EQ(at(320, 420), keep ? Red : Grey);
        EXPECT_EQ(at(320, 121), Grey);
    }
}

// Presenting the application surface draws it without blending, and the
// game's own states come back afterwards: a sprite whose right half is
// clear shows the room through that half in every frame, drawn by the
// instance in the room and by the Draw GUI event after the present. The
// alarm saves the screen four frames in.
TEST(RoomDrawGameRun, ClearSpritePixelsStayClearFrameAfterFrame)
{
    CEventGame game;
    game.room.colour = RoomColour;
    game.sprite = 0;
    game.more = [](CArchiveWriter& w) {
        w.Chunk("TPAG").Data().clear();
        const std::vector<Label> items = WriteTexturePages(
            w, {PageItemDesc{.x = 0, .y = 0, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0}});
        std::vector<uint32_t> page(16 * 16, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) page[size_t(y) * 16 + size_t(x)] = Green;
        WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(16, 16, page)}}, false);
        SpriteDesc sprite;
        sprite.name = "spr_half";
        sprite.width = sprite.height = 16;
        sprite.bboxRight = sprite.bboxBottom = 15;
        sprite.frames = {items[0]};
        WriteSprites(w, {sprite}, false);
    };
    game.On(0, 0).Nums({0, 4}).Call("alarm_set", 2).Drop();
    game.On(8, 64).Nums({0, 0, 32, 0}).Call("draw_sprite", 4).Drop();
    game.On(2, 0).Text("later.png").Call("screen_save", 1).Drop().Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 640;
    h.windowHeight = 480;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const DecodedImage shot = FindSavedPng(r.saveArea, "later.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
    for (int left : {0, 32}) {
        SCOPED_TRACE(left);
        EXPECT_EQ(at(left + 3, 8), Green);
        EXPECT_EQ(at(left + 12, 8), RoomArgb);
    }
}

// Views that follow an instance: view 0 follows the instance at x 400 with
// border 32 to x 112, so its sprite shows at port x 288; view 1 follows the
// one at x 620, wants 332 and is held at the room's edge, 320, so its
// sprite shows at port x 300 (window x 620). Newer-format rooms follow
// through the cameras made for their views.
TEST(RoomDrawGameRun, ViewsFollowAnInstanceWithinTheRoom)
{
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        RoomDesc room;
        room.colour = RoomColour;
        room.flags = 1;
        room.views[0] = RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portX = 0, .portY = 0,
                                     .portW = 320, .portH = 240, .object = 100001};
        room.views[1] = RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portX = 320, .portY = 0,
                                     .portW = 320, .portH = 240, .object = 100002};
        room.instances = std::vector<RoomInstanceDesc>{{.x = 400, .y = 100, .object = 0, .id = 100001},
                                                       {.x = 620, .y = 100, .object = 0, .id = 100002},
                                                       {.x = 0, .y = 0, .object = 1, .id = 100003}};
        CBuiltinCalls gui;
        gui.Text("follow.png").Call("screen_save", 1).Drop();
        gui.Call("game_end", 0).Drop();
        CGameRun run;
        const CGameRun::Result r = run.Run(DrawGame(gui, room, 640, 240, major), 20);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        const DecodedImage shot = FindSavedPng(r.saveArea, "follow.png");
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 240);
        auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
        EXPECT_EQ(at(290, 104), Red);
        EXPECT_EQ(at(302, 104), Red);  // past a sprite at 286
        EXPECT_EQ(at(634, 104), Red);  // past a sprite at 624 (no clamp)
        EXPECT_EQ(at(610, 104), RoomArgb);
        EXPECT_EQ(at(100, 104), RoomArgb);
    }
}

// Switched off, the application surface is freed by the next frame and its
// id becomes the no-surface value, which answers with the back buffer's
// size; switched on again it comes back at the size it had.
TEST(RoomDrawGameRun, TheApplicationSurfaceIsFreedWhenSwitchedOffAndComesBackAtItsSize)
{
    constexpr double kNoSurface = -17899859;  // 0xFEEEDEAD
    CEventGame game;
    CBuiltinCalls& create = game.On(0, 0);
    create.Text("on").Print().Call("application_surface_is_enabled", 0).Print();
    create.Nums({kNoSurface, 320, 120}).Call("surface_resize", 3).Drop();
    create.Nums({0, 2}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& off = game.On(2, 0);
    off.Text("--").Print();
    off.Num(kNoSurface).Call("surface_get_width", 1).Print();  // a surface is there: not its id
    off.Num(0).Call("surface_exists", 1).Print();
    off.Num(0).Call("surface_get_width", 1).Print();
    off.Num(0).Call("application_surface_enable", 1).Drop();
    off.Call("application_surface_is_enabled", 0).Print();
    off.Nums({1, 2}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& on = game.On(2, 1);
    on.Text("--").Print();
    on.Num(0).Call("surface_exists", 1).Print();
    on.Num(kNoSurface).Call("surface_get_width", 1).Print();
    on.Num(kNoSurface).Call("surface_get_height", 1).Print();
    on.Num(1).Call("application_surface_enable", 1).Drop();
    on.Nums({2, 2}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& back = game.On(2, 2);
    back.Text("--").Print();
    back.Num(1).Call("surface_get_width", 1).Print();
    back.Num(1).Call("surface_get_height", 1).Print();
    back.Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 640;
    h.windowHeight = 480;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("on\n1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--\n-1\n1\n320\n0\n--\n0\n640\n480\n--\n320\n120\n"), std::string::npos) << r.output;
}

// GUI space: a 320 × 240 GUI in a 1280 × 960 window is scaled by 4 (the
// pointer at (100, 60) is at (25, 15) in it); maximised with scale 2 the GUI
// is the window's size. A surface set and reset inside the Draw GUI event
// leaves drawing in GUI space.
TEST(RoomDrawGameRun, TheGuiSpaceScalesDrawingAndThePointer)
{
    constexpr uint32_t Grey = 0xFFC0C0C0u;
    CEventGame game;
    game.room.width = 1280;
    game.room.height = 960;
    CBuiltinCalls& gui = game.On(8, 64);
    gui.Nums({320, 240}).Call("display_set_gui_size", 2).Drop();
    gui.Call("display_get_gui_width", 0).Print();
    gui.Num(0).Call("device_mouse_x_to_gui", 1).Print();
    gui.Num(0).Call("device_mouse_y_to_gui", 1).Print();
    gui.Nums({2, 2}).Call("display_set_gui_maximise", 2).Drop();
    gui.Call("display_get_gui_width", 0).Print();
    gui.Num(0).Call("device_mouse_x_to_gui", 1).Print();
    gui.Num(2).Call("application_get_position", 0).Call("array_get", 2).Print();
    gui.Nums({320, 240}).Call("display_set_gui_size", 2).Drop();
    gui.Num(255).Call("draw_set_colour", 1).Drop();
    gui.Nums({10, 10, 19, 19, 0}).Call("draw_rectangle", 5).Drop();
    gui.Nums({8, 8}).Call("surface_create", 2).Call("surface_set_target", 1).Drop();
    gui.Call("surface_reset_target", 0).Drop();
    gui.Num(0xFF0000).Call("draw_set_colour", 1).Drop();
    gui.Nums({30, 10, 39, 19, 0}).Call("draw_rectangle", 5).Drop();
    gui.Text("gui.png").Call("screen_save", 1).Drop();
    gui.Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 1280;
    h.windowHeight = 960;
    CPlaybackFile input;
    for (int k = 0; k < 4; ++k) input.Frame().MoveTo(100, 60);
    CGameRun run;
    ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
    const CGameRun::Result r = run.Run(game.Game(h), 20, "-playback input.dat");
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("320\n25\n15\n1280\n50\n1280\n"), std::string::npos) << r.output;
    const DecodedImage shot = FindSavedPng(r.saveArea, "gui.png");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 960);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 1280 + x)]; };
    EXPECT_EQ(at(60, 60), Red);
    EXPECT_EQ(at(140, 60), Blue);
    EXPECT_EQ(at(34, 14), Grey);
}

// At room start the window is fitted to the room, within the screen (the
// headless screen is 1920 × 1080), or to its visible ports, at least 8 × 8.
TEST(RoomDrawGameRun, TheWindowIsFittedToTheRoom)
{
    struct Case {
        int roomW, roomH;
        bool views;
        const char* printed;
    } cases[] = {
        {2000, 1500, false, "1920\n1080\n"},
        {640, 480, true, "8\n8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomW);
        CEventGame game;
        game.room.width = c.roomW;
        game.room.height = c.roomH;
        if (c.views) {
            game.room.flags = 1;
            game.room.views[0] = RoomViewDesc{.visible = true, .viewW = 4, .viewH = 4, .portW = 4, .portH = 4};
        }
        game.On(0, 0).Nums({0, 20}).Call("alarm_set", 2).Drop();
        CBuiltinCalls& later = game.On(2, 0);
        later.Call("window_get_width", 0).Print();
        later.Call("window_get_height", 0).Print();
        later.Call("game_end", 0).Drop();
        HeaderDesc h;
        h.majorVersion = 1;
        h.windowWidth = 640;
        h.windowHeight = 480;
        CGameRun run;
        const CGameRun::Result r = run.Run(game.Game(h), 20);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        EXPECT_NE(r.output.find(c.printed), std::string::npos) << r.output;
    }
}

// Two 320 × 240 ports side by side on a 1280 × 480 application surface are
// scaled by 2 to fill it: the whole window shows the room's colour, not
// only the surface's top-left quarter.
TEST(RoomDrawGameRun, PortsAreScaledToFillTheApplicationSurface)
{
    constexpr double kApplicationSurface = -17899859;  // 0xFEEEDEAD before the first frame
    CEventGame game;
    game.room.colour = RoomColour;
    game.room.flags = 1;
    game.room.views[0] = RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
    game.room.views[1] = RoomViewDesc{.visible = true, .viewX = 320, .viewY = 240, .viewW = 320, .viewH = 240,
                                      .portX = 320, .portW = 320, .portH = 240};
    CBuiltinCalls& create = game.On(0, 0);
    create.Nums({kApplicationSurface, 1280, 480}).Call("surface_resize", 3).Drop();
    create.Nums({0, 3}).Call("alarm_set", 2).Drop();
    game.On(2, 0).Text("ports.png").Call("screen_save", 1).Drop().Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 640;
    h.windowHeight = 240;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const DecodedImage shot = FindSavedPng(r.saveArea, "ports.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 240);
    for (const auto& p : std::vector<std::pair<int, int>>{{10, 10}, {600, 10}, {10, 200}, {600, 200}})
        EXPECT_EQ(shot.pixels[size_t(p.second * 640 + p.first)], RoomArgb) << p.first << ", " << p.second;
}

// A Draw event in a view over room x 100 sets a surface and resets it; what
// it draws after that is still seen through the view (room (110, 10) at
// window (10, 10)), in newer-format games through the view's camera too.
TEST(RoomDrawGameRun, AfterASurfaceResetDrawingGoesOnThroughTheView)
{
    constexpr uint32_t Grey = 0xFFC0C0C0u;
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        CEventGame game;
        game.room.flags = 1;
        game.room.views[0] =
            RoomViewDesc{.visible = true, .viewX = 100, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
        CBuiltinCalls& draw = game.On(8, 0);
        draw.Nums({8, 8}).Call("surface_create", 2).Call("surface_set_target", 1).Drop();
        draw.Call("surface_reset_target", 0).Drop();
        draw.Num(255).Call("draw_set_colour", 1).Drop();
        draw.Nums({110, 10, 119, 19, 0}).Call("draw_rectangle", 5).Drop();
        game.On(8, 64).Text("view.png").Call("screen_save", 1).Drop().Call("game_end", 0).Drop();
        HeaderDesc h;
        h.majorVersion = major;
        h.windowWidth = 320;
        h.windowHeight = 240;
        CGameRun run;
        const CGameRun::Result r = run.Run(game.Game(h), 20);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        const DecodedImage shot = FindSavedPng(r.saveArea, "view.png");
        ASSERT_EQ(shot.width, 320);
        ASSERT_EQ(shot.height, 240);
        EXPECT_EQ(shot.pixels[14 * 320 + 14], Red);
        EXPECT_EQ(shot.pixels[14 * 320 + 114], Grey);
    }
}

// With application_surface_draw_enable(false) the runner leaves the surface
// out of the window: the room's colour drawn into it is not shown.
TEST(RoomDrawGameRun, TheApplicationSurfaceIsShownOnlyWhileItsDrawingIsOn)
{
    constexpr uint32_t Grey = 0xFFC0C0C0u;
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        CEventGame game;
        game.On(0, 0).Num(drawn ? 1 : 0).Call("application_surface_draw_enable", 1).Drop();
        game.On(8, 64).Text("shown.png").Call("screen_save", 1).Drop().Call("game_end", 0).Drop();
        HeaderDesc h;
        h.majorVersion = 1;
        h.windowWidth = 640;
        h.windowHeight = 480;
        CGameRun run;
        const CGameRun::Result r = run.Run(game.Game(h), 20);
        ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
        const DecodedImage shot = FindSavedPng(r.saveArea, "shown.png");
        ASSERT_EQ(shot.width, 640);
        EXPECT_EQ(shot.pixels[240 * 640 + 320] == Grey, drawn) << std::hex << shot.pixels[240 * 640 + 320];
    }
}

// A newer-format room drawn from its layers, deepest first: a background
// layer whose sprite is missing fills the screen with its colour, a tilemap
// shows a red/green tile mirrored, an assets layer's sprite lies over the
// tile and its tile element elsewhere, and the instance layer's instance on top.
TEST(RoomDrawGameRun, LayersDrawDeepestFirstWithTilemapsAndAssets)
{
    RoomDesc room;
    room.format = 2;
    room.colour = RoomColour;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 400, .y = 200, .object = 0, .id = 100001},
                                                   {.x = 0, .y = 0, .object = 1, .id = 100002}};
    RoomLayerDesc back{.name = "Backdrop", .id = 1, .type = 1, .depth = 300};
    back.bgSprite = 99;  // no such sprite
    back.bgColour = 0xFFFF00FF;  // blend 0xFF00FF, alpha 255
    RoomLayerDesc map{.name = "Tiles", .id = 2, .type = 4, .depth = 200};
    map.tileSet = 2;
    map.width = 4;
    map.height = 2;
    constexpr uint32_t Mirror = 1u << 28, Rotate = 1u << 30;
    // Row 0: flags without an index, a table entry of 0, an index past the
    // table, then tile 1 mirrored and turned; row 1: tile 1 mirrored at (2, 1).
    map.cells = {Mirror, 2, 5, 1 | Mirror | Rotate, 0, 0, 1 | Mirror, 0};
    RoomLayerDesc assets{.name = "Assets", .id = 3, .type = 3, .depth = 100};
    assets.sprites = std::vector<RoomLayerSpriteDesc>{{.name = "over", .sprite = 0, .x = 36, .y = 24}};
    assets.tiles = std::vector<RoomTileDesc>{{.x = 500, .y = 100, .background = 0, .width = 16, .height = 16}};
    RoomLayerDesc insts{.name = "Instances", .id = 4, .type = 2, .depth = 0};
    insts.instances = {100001, 100002};
    room.layers = {back, map, assets, insts};

    CBuiltinCalls gui;
    gui.Text("layers.png").Call("screen_save", 1).Drop();
    // The tilemap is element 1 (the background layer's element is 0). Its
    // tile set holds 3 tiles: data 3 is refused until a mask clears bit 1.
    gui.Text("Tiles").Call("layer_tilemap_get_id", 1).Print();          // 1
    gui.Nums({1, 3, 0, 1}).Call("tilemap_set", 4).Print();              // 0
    gui.Nums({1, 2147483645}).Call("tilemap_set_mask", 2).Drop();
    gui.Nums({1, 3, 0, 1}).Call("tilemap_set", 4).Print();              // 1
    gui.Nums({1, 0, 1}).Call("tilemap_get", 3).Print();                 // 3, stored unmasked
    gui.Num(1).Call("tilemap_get_tile_width", 1).Print();               // 16
    gui.Call("game_end", 0).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(DrawGame(gui, room, 640, 480, 2), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const DecodedImage shot = FindSavedPng(r.saveArea, "layers.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
    constexpr uint32_t Fill = 0xFFFF00FFu;
    EXPECT_EQ(at(300, 300), Fill);  // no room colour: the background layer covers it
    EXPECT_EQ(at(10, 10), Fill);    // an empty cell of the tilemap
    for (int x : {8, 24, 40}) EXPECT_EQ(at(x, 8), Fill) << x;  // cells that draw nothing
    EXPECT_EQ(at(52, 3), Green);    // mirrored, then a quarter clockwise: green on top ...
    EXPECT_EQ(at(52, 12), Red);     // ... red below
    EXPECT_EQ(at(34, 18), Green);   // the tile mirrored: green on its left half ...
    EXPECT_EQ(at(45, 18), Red);     // ... red on its right
    EXPECT_EQ(at(38, 26), Red);     // the assets sprite over the tile's green half
    EXPECT_EQ(at(50, 38), Red);     // and past the tile
    EXPECT_EQ(at(508, 108), Red);   // the assets layer's tile element
    EXPECT_EQ(at(404, 204), Red);   // the instance on the instance layer
    EXPECT_EQ(at(420, 204), Fill);
    EXPECT_NE(r.output.find("1\n0\n1\n3\n16\n"), std::string::npos) << r.output;
    EXPECT_NE((r.output + r.debugOutput).find("tilemap_set() - tile index outside tile set size\n"), std::string::npos)
        << r.debugOutput;
}

namespace {

const char kPositionVertex[] = "attribute vec3 in_Position;\n"
                               "attribute vec4 in_Colour;\n"
                               "attribute vec2 in_TextureCoord;\n"
                               "varying vec4 v_colour;\n"
                               "varying vec2 v_uv;\n"
                               "uniform mat4 br_Matrices[5];\n"
                               "void main()\n"
                               "{\n"
                               "    gl_Position = br_Matrices[4] * vec4(in_Position, 1.0);\n"
                               "    v_colour = in_Colour;\n"
                               "    v_uv = in_TextureCoord;\n"
                               "}\n";

ShaderDesc LayerShader(const std::string& name, const std::string& fragment)
{
    ShaderDesc d;
    d.name = name;
    d.texts[2] = kPositionVertex;
    d.texts[3] = "varying vec4 v_colour;\n"
                 "varying vec2 v_uv;\n"
                 "uniform sampler2D br_BaseTexture;\n"
                 "void main() { gl_FragColor = " + fragment + "; }\n";
    d.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    return d;
}

} // namespace

// An assets layer draws its tiles, then its sprites, each in record order;
// a global tile mask of 0 hides every tilemap cell; a layer's shader applies
// to its elements, and the fill of a missing background sprite under a
// shader samples the white texture (a shader multiplying by the texture
// keeps the fill's colour). With texture blending off a sprite shows its
// texture alone, whatever its colour.
TEST(RoomDrawGameRun, AssetsDrawInRecordOrderAndLayersTakeTheirShaders)
{
    RoomDesc room;
    room.format = 2;
    room.colour = RoomColour;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 1, .id = 100001}};
    RoomLayerDesc back{.name = "Backdrop", .id = 1, .type = 1, .depth = 300};
    back.bgSprite = 99;
    back.bgColour = 0xFFFF00FF;
    RoomLayerDesc map{.name = "Tiles", .id = 2, .type = 4, .depth = 200};
    map.tileSet = 2;
    map.width = 1;
    map.height = 5;
    map.cells = {0, 0, 0, 0, 1};  // tile 1 at (0, 64)
    // Four overlapping red squares 4 pixels apart, darkest first: T1, T2
    // are tiles, S1, S2 sprites; each later one covers the earlier.
    RoomLayerDesc assets{.name = "Assets", .id = 3, .type = 3, .depth = 100};
    assets.tiles = std::vector<RoomTileDesc>{{.x = 0, .y = 0, .background = 0, .colour = 0xFF000040u},
                                             {.x = 4, .y = 0, .background = 0, .colour = 0xFF000080u}};
    assets.sprites = std::vector<RoomLayerSpriteDesc>{{.sprite = 0, .x = 8, .y = 0, .colour = 0xFF0000C0u},
                                                      {.sprite = 0, .x = 12, .y = 0, .colour = 0xFF0000FFu}};
    RoomLayerDesc shaded{.name = "Shaded", .id = 4, .type = 3, .depth = 50};
    shaded.sprites = std::vector<RoomLayerSpriteDesc>{{.sprite = 0, .x = 200, .y = 200}};
    RoomLayerDesc insts{.name = "Instances", .id = 5, .type = 2, .depth = 0};
    insts.instances = {100001};
    room.layers = {back, map, assets, shaded, insts};

    CBuiltinCalls create;
    create.Num(0).Call("tilemap_set_global_mask", 1).Drop();
    create.Num(0).Text("Shaded").Call("layer_get_id", 1).Call("layer_shader", 2).Drop();
    create.Num(1).Text("Backdrop").Call("layer_get_id", 1).Call("layer_shader", 2).Drop();
    CBuiltinCalls gui;
    gui.Text("order.png").Call("screen_save", 1).Drop();
    gui.Call("tilemap_get_global_mask", 0).Print();                          // 0
    gui.Text("Shaded").Call("layer_get_id", 1).Call("layer_get_shader", 1).Print();  // 0
    // Into a 32 × 16 surface: the red sprite tinted blue with blending off,
    // then tinted half red with it on.
    // The application surface is surface 0: this one is 1.
    const auto surface = [&gui]() -> CBuiltinCalls& { return gui.Num(1); };
    gui.Nums({32, 16}).Call("surface_create", 2).Print();  // 1
    surface().Call("surface_set_target", 1).Drop();
    gui.Num(0).Call("texture_set_blending", 1).Drop();
    gui.Nums({0, 0, 0, 0, 1, 1, 0, 0xFF0000, 1}).Call("draw_sprite_ext", 9).Drop();
    gui.Num(1).Call("texture_set_blending", 1).Drop();
    gui.Nums({0, 0, 16, 0, 1, 1, 0, 0x000080, 1}).Call("draw_sprite_ext", 9).Drop();
    gui.Call("surface_reset_target", 0).Drop();
    gui.Nums({4, 4});
    surface().Call("surface_getpixel_ext", 3).Print();  // red, opaque
    gui.Nums({20, 4});
    surface().Call("surface_getpixel_ext", 3).Print();  // half red
    gui.Call("game_end", 0).Drop();
    const std::vector<std::optional<ShaderDesc>> shaders = {LayerShader("sh_blue", "vec4(0.0, 0.0, 1.0, 1.0)"),
                                                            LayerShader("sh_pass", "v_colour * texture2D(br_BaseTexture, v_uv)")};
    CGameRun run;
    const CGameRun::Result r = run.Run(DrawGame(gui, room, 640, 480, 2, &create, shaders), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("0\n0\n1\n4278190335\n4278190208\n"), std::string::npos) << r.output << r.debugOutput;
    const DecodedImage shot = FindSavedPng(r.saveArea, "order.png");
    ASSERT_EQ(shot.width, 640);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
    EXPECT_EQ(at(2, 8), 0xFF400000u);   // T1 alone
    EXPECT_EQ(at(6, 8), 0xFF800000u);   // T2 over T1
    EXPECT_EQ(at(10, 8), 0xFFC00000u);  // S1 over both tiles
    EXPECT_EQ(at(14, 8), 0xFFFF0000u);  // S2 over everything
    constexpr uint32_t Fill = 0xFFFF00FFu;
    EXPECT_EQ(at(4, 68), Fill);   // the tilemap's cell, masked away
    EXPECT_EQ(at(300, 300), Fill);
    EXPECT_EQ(at(204, 204), 0xFF0000FFu);  // the shaded layer's red sprite, blue
}

// A layer made by script comes back from a saved game with its id, depth
// and sprite, and draws again.
TEST(RoomDrawGameRun, ALayerMadeByScriptComesBackFromASavedGame)
{
    RoomDesc room;
    room.format = 2;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 1, .id = 100001}};
    RoomLayerDesc back{.name = "Backdrop", .id = 1, .type = 1, .depth = 300};
    back.bgSprite = 99;
    back.bgColour = 0xFFFF00FF;
    RoomLayerDesc insts{.name = "Instances", .id = 2, .type = 2, .depth = 0};
    insts.instances = {100001};
    room.layers = {back, insts};
    const auto saved = [](CBuiltinCalls& c) -> CBuiltinCalls& { return c.Text("Saved").Call("layer_get_id", 1); };

    CBuiltinCalls create;
    create.Nums({1024, 1, 1}).Call("buffer_create", 3).Print();      // 0
    create.Text("Saved").Num(50).Call("layer_create", 2).Print();    // 3
    create.Nums({100, 100, 0});
    saved(create).Call("layer_sprite_create", 4).Drop();
    create.Num(0).Call("game_save_buffer", 1).Drop();
    create.Nums({0, 0, 0}).Call("buffer_seek", 3).Drop();
    saved(create).Call("layer_destroy", 1).Drop();
    saved(create).Print();                                           // -1
    create.Num(0).Call("game_load_buffer", 1).Drop();
    CBuiltinCalls gui;
    gui.Text("saved.png").Call("screen_save", 1).Drop();
    saved(gui).Print();                                              // 3
    saved(gui).Call("layer_get_depth", 1).Print();                   // 50
    gui.Text("New").Num(0).Call("layer_create", 2).Print();          // 4
    gui.Call("game_end", 0).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(DrawGame(gui, room, 640, 480, 2, &create), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const size_t made = r.output.find("0\n3\n-1\n");
    ASSERT_NE(made, std::string::npos) << r.output << r.debugOutput;
    EXPECT_NE(r.output.find("3\n50\n4\n", made + 6), std::string::npos) << r.output << r.debugOutput;
    const DecodedImage shot = FindSavedPng(r.saveArea, "saved.png");
    ASSERT_EQ(shot.width, 640);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * 640 + x)]; };
    EXPECT_EQ(at(104, 104), Red);
    EXPECT_EQ(at(120, 104), 0xFFFF00FFu);
}

}  // namespace RoomDraw_e2e_test
