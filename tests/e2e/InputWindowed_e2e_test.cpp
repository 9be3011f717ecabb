// A click and a key stroke shorter than a frame, as a player makes them on a
// slow machine: a game in a window on a virtual X server sends itself a
// press and a release of the left button (and of a key) through the X
// server while one of its steps runs, so both reach the runner before the
// next step; that step sees them pressed and released, and its events fire.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"
#include "e2e/WindowedRun.h"

namespace InputWindowed_e2e_test {

namespace {

constexpr uint32_t kCreate = 0, kAlarm = 2, kStep = 3, kMouse = 6, kKeyPress = 9, kKeyRelease = 10;
constexpr int kRoomWidth = 320, kRoomHeight = 240;

bool XdotoolAvailable()
{
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// Each alarm does one thing and sets the next one three steps on, so the
// window is up and the pointer rests on the instance before the click.
void Then(CBuiltinCalls& c, int alarm)
{
    c.Nums({double(alarm), 3}).Call("alarm_set", 2).Drop();
}

// xdotool run to its end while the step waits; its last command asks the
// server a question, so the events before it have been sent on by then.
void Xdotool(CBuiltinCalls& c, const std::string& commands)
{
    c.Nums({1}).Text(commands + " getmouselocation").Text("xdotool").Call("execute_program", 3).Drop();
}

// The step prints "step" and then, for the left button, A and B: pressed,
// released, held. Events print their names.
CEventGame ShortInputGame()
{
    CEventGame g;
    g.room.width = kRoomWidth;
    g.room.height = kRoomHeight;
    g.room.instances = std::vector<archive::RoomInstanceDesc>{{.x = 32, .y = 32, .object = 0, .id = 100001}};
    g.sprite = 0;
    g.more = [](archive::CArchiveWriter& w) { WriteOneColourSprite(w, "spr_target", 0xFFFF0000u, 16, false); };
    Then(g.On(kCreate, 0), 0);
    CBuiltinCalls& move = g.On(kAlarm, 0);
    Xdotool(move, "mousemove 40 40");
    Then(move, 1);
    CBuiltinCalls& click = g.On(kAlarm, 1);
    click.Text("click").Print();
    Xdotool(click, "mousedown 1 mouseup 1");
    Then(click, 2);
    CBuiltinCalls& key = g.On(kAlarm, 2);
    key.Text("key").Print();
    Xdotool(key, "keydown a keyup a");
    Then(key, 3);
    // The runner's own synthetic keys take the same way in.
    CBuiltinCalls& queued = g.On(kAlarm, 3);
    queued.Text("queued").Print();
    queued.Num(66).Call("keyboard_key_press", 1).Drop();
    queued.Num(66).Call("keyboard_key_release", 1).Drop();
    Then(queued, 4);
    g.On(kAlarm, 4).Call("game_end", 0).Drop();

    CBuiltinCalls& step = g.On(kStep, 0);
    step.Text("step").Print();
    for (const char* check : {"mouse_check_button_pressed", "mouse_check_button_released", "mouse_check_button"})
        step.Num(1).Call(check, 1).Print();
    for (int k : {65, 66})
        for (const char* check : {"keyboard_check_pressed", "keyboard_check_released", "keyboard_check"})
            step.Num(k).Call(check, 1).Print();
    g.On(kMouse, 4).Text("left pressed on the instance").Print();
    g.On(kMouse, 7).Text("left released on the instance").Print();
    g.On(kMouse, 53).Text("global left pressed").Print();
    g.On(kMouse, 56).Text("global left released").Print();
    g.On(kKeyPress, 65).Text("A pressed").Print();
    g.On(kKeyRelease, 65).Text("A released").Print();
    g.On(kKeyPress, 66).Text("B pressed").Print();
    g.On(kKeyRelease, 66).Text("B released").Print();
    return g;
}

struct Step {
    std::vector<int> values;          // left, A, B: pressed, released, held
    std::vector<std::string> events;  // printed by the events, and the alarms' marks
};

// The steps of the log, each with the values its step printed and the
// lines printed after them (events fire after the step in the frame order;
// the alarms' marks come before the next step).
std::vector<Step> Steps(const std::string& log)
{
    std::vector<Step> steps;
    std::istringstream in(MainLoopOutput(log));
    std::string line;
    while (std::getline(in, line)) {
        if (line == "step") {
            steps.emplace_back();
            continue;
        }
        if (steps.empty()) continue;
        Step& s = steps.back();
        if (s.values.size() < 9 && !line.empty() && (line == "0" || line == "1"))
            s.values.push_back(line[0] - '0');
        else
            s.events.push_back(line);
    }
    return steps;
}

} // namespace

TEST(InputWindowedRun, AClickAndAKeyStrokeInsideOneFrameArePressedAndReleasedInTheNextStep)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    if (!XdotoolAvailable()) GTEST_SKIP() << "no xdotool";
    CGameRun run;
    const CGameRun::Result r = WindowedRun(run, ShortInputGame().Game({}), 60, kRoomWidth, kRoomHeight);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<Step> steps = Steps(r.output);
    ASSERT_FALSE(steps.empty()) << r.output;

    // Per input (left, A, B): the steps that saw it pressed, released, held.
    struct Seen {
        std::vector<size_t> pressed, released, held;
    };
    Seen seen[3];
    std::vector<std::string> events;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        ASSERT_EQ(s.values.size(), 9u) << "step " << i << "\n" << r.output;
        for (int input = 0; input < 3; ++input) {
            if (s.values[size_t(input * 3)]) seen[input].pressed.push_back(i);
            if (s.values[size_t(input * 3 + 1)]) seen[input].released.push_back(i);
            if (s.values[size_t(input * 3 + 2)]) seen[input].held.push_back(i);
        }
        for (const std::string& e : s.events) events.push_back(e);
    }
    const char* names[3] = {"left button", "A", "B"};
    for (int input = 0; input < 3; ++input) {
        SCOPED_TRACE(names[input]);
        ASSERT_EQ(seen[input].pressed.size(), 1u) << r.output;
        EXPECT_EQ(seen[input].released, seen[input].pressed) << "released in the same step" << r.output;
        EXPECT_TRUE(seen[input].held.empty()) << r.output;
    }
    // The click, then the key, then the queued key, each in its own step.
    EXPECT_LT(seen[0].pressed[0], seen[1].pressed[0]);
    EXPECT_LT(seen[1].pressed[0], seen[2].pressed[0]);
    const std::vector<std::string> expected = {"click",
                                               "left pressed on the instance",
                                               "global left pressed",
                                               "left released on the instance",
                                               "global left released",
                                               "key",
                                               "A pressed",
                                               "A released",
                                               "queued",
                                               "B pressed",
                                               "B released"};
    EXPECT_EQ(events, expected) << r.output;
}

}  // namespace InputWindowed_e2e_test
