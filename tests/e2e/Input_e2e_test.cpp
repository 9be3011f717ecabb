// Keyboard, button, wheel and text input seen from a game's scripts, driven
// by input record files, and the high-score table kept in the save area.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace Input_e2e_test {

namespace {

constexpr uint32_t kStep = 3;

// Each step prints what the scripts see of key A, the left button, the
// wheel and the typed string; Escape ends the game.
CEventGame InputLogger()
{
    CEventGame g;
    CBuiltinCalls& step = g.On(kStep, 0);
    for (const char* check : {"keyboard_check", "keyboard_check_pressed", "keyboard_check_released"})
        step.Num(65).Call(check, 1).Print();
    step.Num(1).Call("mouse_check_button", 1).Print();
    step.Num(1).Call("mouse_check_button_pressed", 1).Print();
    step.Call("mouse_wheel_up", 0).Print();
    step.Num(1).Call("keyboard_check", 1).Print();
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");
    return g;
}

std::string Lines(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out += std::to_string(v) + "\n";
    return out;
}

TEST(InputPlaybackE2E, AWrittenGameLogsTheSameFramesInTwoRuns)
{
    CPlaybackFile input;
    input.Frame();                              // 1: nothing
    input.Frame().KeyDown(65);                  // 2: A goes down
    input.Frame().ButtonDown(1).WheelUp();      // 3: A held, left pressed, wheel
    input.Frame().KeyUp(65).ButtonUp(1);        // 4: both released
    input.Frame().KeyDown(27);                  // 5: Escape ends the game
    const archive::CArchiveWriter game = InputLogger().Game({});

    std::string logs[2];
    for (std::string& log : logs) {
        CGameRun run;
        ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
        const CGameRun::Result r = run.Run(game, 30, "-playback input.dat");
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        log = r.output;
    }
    EXPECT_EQ(logs[0], logs[1]);
    // Per frame: A held, pressed, released; left held, pressed; wheel; any key.
    const std::string expected = Lines({0, 0, 0, 0, 0, 0, 0}) + Lines({1, 1, 0, 0, 0, 0, 1}) +
                                 Lines({1, 0, 0, 1, 1, 1, 1}) + Lines({0, 0, 1, 0, 0, 0, 0}) +
                                 Lines({0, 0, 0, 0, 0, 0, 1});
    EXPECT_NE(logs[0].find(expected), std::string::npos) << logs[0];
}

// After the last record the held keys stay held and nothing is pressed
// again. An alarm ends the game twenty frames on (a time limit instead cut
// the run short of six frames on a loaded machine).
TEST(InputPlaybackE2E, PastTheEndHeldKeysStayHeldAndAreNotPressedAgain)
{
    CEventGame g;
    g.On(0, 0).Nums({0, 20}).Call("alarm_set", 2).Drop();
    g.On(2, 0).Call("game_end", 0).Drop();
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Num(65).Call("keyboard_check", 1).Print();
    step.Num(65).Call("keyboard_check_pressed", 1).Print();
    CPlaybackFile input;
    input.Frame().KeyDown(65);
    CGameRun run;
    ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
    const CGameRun::Result r = run.Run(g.Game({}), 60, "-playback input.dat");
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    const size_t loop = r.output.find("Entering main loop.\n");
    ASSERT_NE(loop, std::string::npos) << r.output << r.stderrText;
    const std::string frames = MainLoopOutput(r.output);
    ASSERT_GE(frames.size(), 12u) << frames;
    // Frame 1 held and pressed; every later frame held only.
    EXPECT_EQ(frames.substr(0, 8), "1\n1\n1\n0\n") << frames;
    EXPECT_EQ(frames.find("1\n1\n", 4), std::string::npos) << frames;
    EXPECT_EQ(frames.find("0\n0\n"), std::string::npos) << frames;
}

constexpr uint32_t kKeyboard = 5, kMouse = 6, kKeyPress = 9, kKeyRelease = 10;

// The log between the main loop's banner and the end.
std::string Frames(const CGameRun::Result& r)
{
    return MainLoopOutput(r.output);
}

// Begin step marks each frame with -1; Escape ends the game.
void FrameMarksAndEscape(CEventGame& g)
{
    g.On(kStep, 1).Num(-1).Print();
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");
}

CGameRun::Result Play(const CEventGame& g, CPlaybackFile& input, const archive::HeaderDesc& h = {})
{
    CGameRun run;
    EXPECT_TRUE(input.Write((run.Dir() / "input.dat").string()));
    return run.Run(g.Game(h), 30, "-playback input.dat");
}

TEST(InputDispatchE2E, KeyEventsFireInKeyOrderThenTheAnyKeyForms)
{
    CEventGame g;
    // Each handler prints type * 1000 + subtype.
    for (uint32_t type : {kKeyboard, kKeyPress, kKeyRelease})
        for (uint32_t sub : {0u, 1u, 65u}) g.On(type, sub).Num(type * 1000 + sub).Print();
    FrameMarksAndEscape(g);
    CPlaybackFile input;
    input.Frame();                       // no key: the none forms
    input.Frame().KeyDown(65).KeyUp(65); // pressed and released between two frames
    input.Frame().KeyDown(27);
    const CGameRun::Result r = Play(g, input);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Frames(r), "-1\n5000\n9000\n10000\n"
                         "-1\n5065\n9065\n10065\n5001\n9001\n10001\n"
                         "-1\n5001\n9001\n10000\n");
}

// A left press fires the press events before the held-button events in the
// newer format and after them in the older one. The global left press makes
// a new instance, which misses that firing but gets the next one.
TEST(InputDispatchE2E, PressOrderByFormatAndNewInstancesWait)
{
    for (const uint32_t major : {1u, 2u}) {
        CEventGame g;
        g.On(kMouse, 12).Num(12).Print();
        CBuiltinCalls& press = g.On(kMouse, 53);
        press.Num(53).Print();
        if (major >= 2)
            press.Nums({0, 0, 0, 0}).Call("instance_create_depth", 4).Drop();
        else
            press.Nums({0, 0, 0}).Call("instance_create", 3).Drop();
        g.On(kMouse, 50).Num(50).Print();
        FrameMarksAndEscape(g);
        CPlaybackFile input;
        input.Frame();
        input.Frame().ButtonDown(1);
        input.Frame().KeyDown(27);
        const CGameRun::Result r = Play(g, input, {.majorVersion = major});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        if (major >= 2)
            EXPECT_EQ(Frames(r), "-1\n-1\n12\n53\n50\n50\n-1\n-1\n50\n50\n") << "newer format";
        else
            EXPECT_EQ(Frames(r), "-1\n-1\n50\n12\n53\n-1\n-1\n50\n50\n") << "older format";
    }
}

// The query builtins' any, none and out-of-range forms, from a script.
TEST(InputBuiltinsE2E, QueriesAnswerForAnyNoneAndOutOfRangeArguments)
{
    CBuiltinCalls k;
    k.Num(1).Call("keyboard_check", 1).Print();
    k.Num(0).Call("keyboard_check", 1).Print();
    k.Num(300).Call("keyboard_check_pressed", 1).Print();
    k.Num(-1).Call("keyboard_check_released", 1).Print();
    k.Nums({12, 0}).Call("device_mouse_check_button", 2).Print();
    k.Nums({12, 1}).Call("device_mouse_check_button", 2).Print();
    k.Num(-1).Call("mouse_check_button", 1).Print();
    k.Num(0).Call("mouse_check_button", 1).Print();
    k.Num(300).Call("keyboard_get_map", 1).Print();
    const CGameRun::Result r = k.Run({});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Run_Start\n0\n1\n0\n0\n1\n0\n0\n1\n300\n"), std::string::npos) << r.output;
}

// A score added in one run is in the save area's table file afterwards and
// is read back by the next run.
TEST(HighScoreE2E, AScoreAddedInOneRunIsReadByTheNext)
{
    CGameRun run;
    CEventGame first;
    CBuiltinCalls& add = first.On(kStep, 0);
    add.Call("highscore_clear", 0).Drop();
    add.Num(7).Text("abcde").Call("highscore_add", 2).Drop();
    add.Call("game_end", 0).Drop();
    CGameRun::Result r = run.Run(first.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream file(r.saveArea / "Test" / "hiscore.dat", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 4), "HISC");
    EXPECT_EQ(bytes.substr(8, 16), std::string("\x05\0\0\0abcde\xF0\xF0\xF0\x07\0\0\0", 16));

    CEventGame second;
    CBuiltinCalls& show = second.On(kStep, 0);
    show.Num(1).Call("highscore_value", 1).Print();
    show.Num(1).Call("highscore_name", 1).Print();
    show.Num(2).Call("highscore_name", 1).Print();
    show.Num(11).Call("highscore_value", 1).Print();
    show.Call("game_end", 0).Drop();
    r = run.Run(second.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(Frames(r).find("7\nabcde\n<nobody>\n0\n"), std::string::npos) << r.output;
}

// A synthetic key press goes through the host's event pump like a real key:
// the frame after the call sees it held, until it is released.
TEST(InputBuiltinsE2E, KeyboardKeyPressReachesTheNextFrame)
{
    CEventGame g;
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Num(65).Call("keyboard_check", 1).Print();
    step.Num(65).Call("keyboard_check", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("press");
    step.Num(65).Call("keyboard_key_release", 1).Drop();
    step.Call("game_end", 0).Drop();
    step.a.Label("press");
    step.Num(65).Call("keyboard_key_press", 1).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(g.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Frames(r), "0\n1\n");
}

// Virtual keys saved with the game come back with a load: after three keys
// are saved and deleted, the loaded game's next key takes the fourth slot.
// A key code outside 0-255 is refused.
TEST(VirtualKeysE2E, ASavedGameRestoresItsKeysAndBadCodesAreRefused)
{
    CEventGame g;
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Num(65).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrTrue("after_load");
    for (int i = 0; i < 3; ++i) step.Nums({double(i * 100), 0, 50, 50, double(65 + i)}).Call("virtual_key_add", 5).Print();
    step.Nums({300, 0, 50, 50, 300}).Call("virtual_key_add", 5).Print();
    step.Num(1).Call("virtual_key_show", 1).Drop();
    step.Text("keys.sav").Call("game_save", 1).Drop();
    for (int h = 1; h <= 3; ++h) step.Num(h).Call("virtual_key_delete", 1).Drop();
    step.Nums({0, 0, 10, 10, 70}).Call("virtual_key_add", 5).Print();
    step.Text("keys.sav").Call("game_load", 1).Drop();
    step.a.Br("done");
    step.a.Label("after_load");
    step.Nums({0, 0, 10, 10, 70}).Call("virtual_key_add", 5).Print();
    step.Call("game_end", 0).Drop();
    step.a.Label("done");
    CPlaybackFile input;
    input.Frame();
    input.Frame().KeyDown(65);
    const CGameRun::Result r = Play(g, input);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Frames(r), "1\n2\n3\n-1\n1\n4\n");
}

// The buttons of "options.ini" beside the game are there when the game
// starts: they hold the first slots, and a saved game carries them as read.
TEST(VirtualKeysE2E, KeysOfTheOptionsFileExistOnceTheGameRuns)
{
    CEventGame g;
    CBuiltinCalls& step = g.On(kStep, 0);
    step.Nums({200, 0, 10, 10, 70}).Call("virtual_key_add", 5).Print();
    step.Text("keys.sav").Call("game_save", 1).Drop();
    step.Call("game_end", 0).Drop();
    CGameRun run;
    std::ofstream(run.Dir() / "options.ini") << "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2\n"
                                                "[IO_BUTTON_0]\nX=0\nY=400\nW=80\nH=80\nKEY=vk_left\n"
                                                "[IO_BUTTON_1]\nX=100\nY=410\nW=60\nH=50\nBUTTON=MB_RIGHT\n";
    const CGameRun::Result r = run.Run(g.Game({}), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_EQ(Frames(r), "3\n");

    // The save's last section is the table: format and slot count, then per
    // slot flags and index (16 bits) and x, y, right, bottom, w, h, u, v,
    // key, button.
    std::ifstream file(r.saveArea / "Test" / "keys.sav", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t kSlot = 4 + 10 * 4, kTable = 8 + 128 * kSlot;
    const size_t start = bytes.rfind(std::string("\x53\x03\0\0\x80\0\0\0", 8));
    ASSERT_NE(start, std::string::npos);
    ASSERT_GE(bytes.size() - start, kTable);
    const char* table = bytes.data() + start;
    auto word = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, table + at, 4);
        return v;
    };
    auto half = [&](size_t at) {
        int16_t v;
        std::memcpy(&v, table + at, 2);
        return v;
    };
    ASSERT_EQ(word(0), 851);
    ASSERT_EQ(word(4), 128);
    const struct {
        int16_t flags;
        int32_t fields[10];
    } expected[] = {
        {1, {0, 400, 80, 480, 80, 80, 0, 0, 37, 0}},
        {1, {100, 410, 160, 460, 60, 50, 0, 0, 0, 2}},
        {1, {200, 0, 210, 10, 10, 10, 0, 0, 70, 0}},
    };
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = 8 + i * kSlot;
        EXPECT_EQ(half(at), expected[i].flags) << "slot " << i;
        EXPECT_EQ(half(at + 2), int16_t(i)) << "slot " << i;
        for (size_t f = 0; f < 10; ++f) EXPECT_EQ(word(at + 4 + 4 * f), expected[i].fields[f]) << "slot " << i << " field " << f;
    }
}

// A headless run has nothing to wait for: both waits say so and return.
TEST(InputBuiltinsE2E, WaitsReturnAtOnceInAHeadlessRun)
{
    CBuiltinCalls k;
    k.Call("keyboard_wait", 0).Drop();
    k.Call("mouse_wait", 0).Drop();
    k.Num(1).Print();
    const CGameRun::Result r = k.Run({});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("keyboard_wait: no keyboard in a headless run\nmouse_wait: no mouse in a headless run\n1\n"),
              std::string::npos)
        << r.output;
}

} // namespace

}  // namespace Input_e2e_test
