// An older-format game made only of action calls, run in a window: its
// instance sets the score and lives, moves, draws text and its sprite every
// frame and saves the screen, then goes to the next room, whose creation
// code asks about the score and lives and ends the game.
#include "e2e/SavedPng.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/OneSprite.h"
#include "e2e/WindowedRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace ActionsWindowed_e2e_test {

using namespace archive;

namespace {

constexpr int kSize = 64;
constexpr uint32_t kRoomColour = 0xFF0000u;   // blue, as the engine writes it
constexpr uint32_t kSpriteRed = 0xFFFF0000u;  // opaque red, 0xAARRGGBB

void Act(CBuiltinCalls& c, const char* action, const std::vector<double>& args)
{
    c.Nums(args).Call(action, uint16_t(args.size())).Drop();
}

void WriteRedSprite(CArchiveWriter& w)
{
    WriteOneColourSprite(w, "spr_red", kSpriteRed, 32, false);
}

CArchiveWriter ActionGame()
{
    CBuiltinCalls create, alarm, draw, second;
    Act(create, "action_set_score", {40});
    Act(create, "action_set_relative", {1});
    Act(create, "action_set_score", {2});
    Act(create, "action_set_relative", {0});
    Act(create, "action_set_life", {3});
    Act(create, "action_move_to", {20, 8});
    Act(create, "action_set_alarm", {10, 0});

    Act(alarm, "action_set_relative", {1});
    Act(alarm, "action_move_to", {5, 0});
    Act(alarm, "action_set_relative", {0});
    alarm.Text("x").Num(100000).Call("variable_instance_get", 2).Print();
    Act(alarm, "action_next_room", {});

    Act(draw, "action_set_relative", {1});
    Act(draw, "action_draw_sprite", {0, 0, 0, -1});
    Act(draw, "action_set_relative", {0});
    Act(draw, "action_colour", {0xFFFFFF});
    draw.Nums({2, 28}).Text("Score#:").Call("action_draw_text", 3).Drop();
    draw.Text("frame.png").Call("action_snapshot", 1).Drop();

    second.Nums({42, 0}).Call("action_if_score", 2).Print();
    second.Nums({3, 0}).Call("action_if_life", 2).Print();
    second.Call("action_end_game", 0).Drop();

    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = h.windowHeight = kSize;
    h.roomOrder = {0, 1};
    CArchiveWriter w = MinimalArchive(h);
    WriteRedSprite(w);
    const std::vector<CCallCode> code{{"brl_Object_thing_0_0", &create},
                                      {"brl_Object_thing_2_0", &alarm},
                                      {"brl_Object_thing_8_0", &draw},
                                      {"brl_RoomCC_second_Create", &second}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    ObjectDesc thing{.name = "thing", .sprite = 0};
    thing.events = {{0, 0, 0}, {2, 0, 1}, {8, 0, 2}};
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {thing});
    RoomDesc first{.name = "first", .width = kSize, .height = kSize, .colour = kRoomColour};
    first.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100000}};
    RoomDesc next{.name = "second", .width = kSize, .height = kSize, .colour = kRoomColour, .creationCode = 3};
    next.instances = std::vector<RoomInstanceDesc>{};
    WriteRooms(w, {first, next});
    PatchCallTexts(w, code, starts);
    return w;
}

} // namespace

TEST(ActionsWindowedRun, ActionGameRunsToItsOwnEnd)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    CGameRun run;
    const CGameRun::Result r = WindowedRun(run, ActionGame(), 60, 640, 480);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{25, 1, 1})) << r.output;

    // The last frame of the first room: the sprite where the instance stood
    // in every frame, the room colour left of it, and the text below it.
    const DecodedImage shot = FindSavedPng(r.saveArea, "frame.png");
    ASSERT_EQ(shot.width, kSize);
    ASSERT_EQ(shot.height, kSize);
    auto at = [&](int x, int y) { return shot.pixels[size_t(y * kSize + x)] & 0xFFFFFFu; };
    EXPECT_EQ(at(30, 16), 0xFF0000u) << "the sprite, red";
    EXPECT_EQ(at(10, 16), 0x0000FFu) << "the room, blue";
    int lit = 0;
    for (int y = 28; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) lit += at(x, y) != 0x0000FFu;
    EXPECT_GT(lit, 0) << "the text";
}

}  // namespace ActionsWindowed_e2e_test
