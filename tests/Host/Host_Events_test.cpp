#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "Host/Host_Events.h"

namespace Host_Events_test {

namespace {
struct CountingSink : IHostEventSink {
    int quits = 0;
    void OnQuit() override { ++quits; }
};
} // namespace

// Without SDL video the pump still works: a posted quit is taken exactly once.
TEST(HostEvents, PostedQuitIsTakenOnceWithoutSdl)
{
    CountingSink sink;
    EXPECT_FALSE(Host_PumpEvents(&sink));
    Host_PostQuit();
    Host_PostQuit();
    EXPECT_TRUE(Host_PumpEvents(&sink));
    EXPECT_EQ(sink.quits, 1);
    EXPECT_FALSE(Host_PumpEvents(&sink));
    EXPECT_FALSE(Host_PumpEvents(nullptr));
    EXPECT_EQ(sink.quits, 1);
}

namespace {
struct TouchSink : IHostEventSink {
    std::vector<std::string> seen;
    void OnTouchDown(int32_t d, int32_t, int32_t) override { seen.push_back("down " + std::to_string(d)); }
    void OnTouchUp(int32_t d, int32_t, int32_t) override { seen.push_back("up " + std::to_string(d)); }
    void OnTouchMove(int32_t d, int32_t, int32_t) override { seen.push_back("move " + std::to_string(d)); }
};

void PushFinger(uint32_t type, SDL_FingerID finger)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
}
} // namespace

// SDL's finger events reach the sink as pointer devices: the lowest free one
// each, an eleventh finger nowhere, a lifted finger's device free again.
TEST(HostEvents, FingersArriveAsTheLowestFreePointerDevices)
{
    // The hint would outlive the test: later window tests get the old one.
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string old = hint ? hint : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hint ? old.c_str() : nullptr);
    if (!up) GTEST_SKIP() << SDL_GetError();
    TouchSink sink;
    for (SDL_FingerID f = 100; f < 111; ++f) PushFinger(SDL_FINGERDOWN, f);
    PushFinger(SDL_FINGERMOTION, 103);
    PushFinger(SDL_FINGERUP, 103);
    PushFinger(SDL_FINGERMOTION, 110); // the eleventh: no device
    PushFinger(SDL_FINGERDOWN, 200);
    for (SDL_FingerID f = 100; f < 111; ++f)
        if (f != 103) PushFinger(SDL_FINGERUP, f);
    PushFinger(SDL_FINGERUP, 200);
    Host_PumpEvents(&sink);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::vector<std::string> expected;
    for (int d = 0; d < 10; ++d) expected.push_back("down " + std::to_string(d));
    expected.insert(expected.end(), {"move 3", "up 3", "down 3"});
    for (int d = 0; d < 10; ++d)
        if (d != 3) expected.push_back("up " + std::to_string(d));
    expected.push_back("up 3");
    EXPECT_EQ(sink.seen, expected);
}

}  // namespace Host_Events_test
