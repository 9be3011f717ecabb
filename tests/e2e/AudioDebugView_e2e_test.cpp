// The overlay's audio views as a game turns them on: the heading's first
// glyph shows over the finished frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Graphics/OverlayFontImage.h"
#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace AudioDebugView_e2e_test {

namespace {

constexpr uint32_t kCreate = 0, kStep = 3;
constexpr double kWhite = 16777215;

// Both headings start with "A" at (10, 100).
const uint8_t* HeadingGlyph()
{
    return g_OverlayFontBoxes['A' - 32];
}

// Each step prints the pixels under the heading's "A" in the frame drawn
// before; Escape ends the game.
archive::CArchiveWriter ViewGame(const char* call, double argument)
{
    CEventGame g;
    if (call) g.On(kCreate, 0).Num(argument).Call(call, 1).Drop();
    CBuiltinCalls& step = g.On(kStep, 0);
    const uint8_t* a = HeadingGlyph();
    for (int y = 0; y < a[3]; ++y)
        for (int x = 0; x < a[2]; ++x) step.Nums({10.0 + x, 100.0 + y}).Call("draw_getpixel", 2).Print();
    step.Num(27).Call("keyboard_check_pressed", 1);
    step.a.Conv(vmasm::V, vmasm::B).BrFalse("go_on");
    step.Call("game_end", 0).Drop();
    step.a.Label("go_on");
    return g.Game({});
}

std::vector<double> Numbers(const std::string& log)
{
    std::vector<double> out;
    std::istringstream in(log.substr(std::min(log.find("Entering main loop."), log.size())));
    for (std::string line; std::getline(in, line);) {
        char* end = nullptr;
        const double d = std::strtod(line.c_str(), &end);
        if (!line.empty() && end && *end == '\0') out.push_back(d);
    }
    return out;
}

TEST(AudioDebugViewE2E, EitherViewDrawsItsHeadingOverTheFrame)
{
    CPlaybackFile input;
    for (int i = 0; i < 4; ++i) input.Frame();
    input.Frame().KeyDown(27);
    const uint8_t* a = HeadingGlyph();
    const size_t perStep = size_t(a[2]) * a[3];
    int inked = 0;
    for (int y = 0; y < a[3]; ++y)
        for (int x = 0; x < a[2]; ++x) inked += OverlayFont_TexelSet(a[0] + x, a[1] + y);
    ASSERT_GT(inked, 0);

    struct Case {
        const char* call;
        double argument;
        bool drawn;
    };
    // A sync group that does not exist still shows the group count.
    const Case cases[] = {{nullptr, 0, false}, {"audio_debug", 1, true}, {"audio_sync_group_debug", 5, true}};
    for (const Case& c : cases) {
        CGameRun run;
        ASSERT_TRUE(input.Write((run.Dir() / "input.dat").string()));
        const CGameRun::Result r = run.Run(ViewGame(c.call, c.argument), 30, "-playback input.dat");
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        const std::vector<double> v = Numbers(r.output);
        ASSERT_GE(v.size(), 2 * perStep) << (c.call ? c.call : "none") << r.output;
        // The last step sees a frame drawn with the view on.
        int white = 0;
        for (size_t i = v.size() - perStep; i < v.size(); ++i) white += v[i] == kWhite;
        if (c.drawn) {
            EXPECT_GE(white, inked / 2) << c.call << r.output;
        } else {
            EXPECT_EQ(white, 0) << r.output;
        }
    }
}

} // namespace

}  // namespace AudioDebugView_e2e_test
