// Touch gestures on a fake clock: pointer devices driven through the input
// intake, events caught at the send hook with the values of their maps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Archive/GameHeader.h"
#include "Code/RValue.h"
#include "Platform/SharedString.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Host/Host_Touch.h"
#include "IO/Gesture.h"
#include "IO/Input_State.h"
#include "Main/Runner.h"
#include "Platform/Timer.h"

namespace Gesture_test {

namespace {

constexpr int64_t kFrame = 16667;

enum Kind {
    Tap = 0,
    DoubleTap = 1,
    DragStart = 2,
    Dragging = 3,
    DragEnd = 4,
    Flick = 5,
    PinchStart = 6,
    PinchIn = 7,
    PinchOut = 8,
    PinchEnd = 9,
    RotateStart = 10,
    Rotating = 11,
    RotateEnd = 12,
};

struct Seen {
    int kind;
    int mapId;
    std::map<std::string, double> values;
    double operator[](const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }
};

int64_t s_now;
std::vector<Seen> s_seen;

int64_t Clock()
{
    return s_now;
}

void Sleep(int64_t us)
{
    s_now += us;
}

void Record(int32_t kind, int32_t mapId, const std::vector<int32_t>&)
{
    Seen seen{kind, mapId, {}};
    if (CDS_KeyMap* map = DsMap_Get(mapId))
        for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n))
            if (RValue_Kind(&n->entry.key) == VALUE_STRING)
                seen.values[n->entry.key.pStr->Text()] = n->entry.value.val;
    s_seen.push_back(seen);
}

class Gestures : public ::testing::Test {
protected:
    void SetUp() override
    {
        Archive_SetNewerFormat(true);
        s_now = 1000000;
        Timer_SetSource(&Clock, &Sleep);
        Timer_Init();
        IO_InitState();
        IO_Update();
        s_seen.clear();
        Gesture_SetHooks(nullptr, &Record);
    }
    void TearDown() override
    {
        Runner_InstallGestureHooks();
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
        Archive_SetNewerFormat(false);
    }
    // One frame: the events so far reach the frame copy, then the
    // recognisers run; the clock then moves on by the frame's length.
    void Frame(int64_t length = kFrame)
    {
        IO_Update();
        Gesture_ProcessFrame();
        s_now += length;
    }
    void Frames(int n)
    {
        for (int k = 0; k < n; ++k) Frame();
    }
    std::vector<int> Kinds(int from = 0, int to = 12) const
    {
        std::vector<int> out;
        for (const Seen& s : s_seen)
            if (s.kind >= from && s.kind <= to) out.push_back(s.kind);
        return out;
    }
    const Seen* Find(int kind, int nth = 0) const
    {
        for (const Seen& s : s_seen)
            if (s.kind == kind && nth-- == 0) return &s;
        return nullptr;
    }
    void QuickTouch(int x, int y)
    {
        IO_OnTouchDown(0, x, y);
        Frame();
        IO_OnTouchUp(0, x, y);
        Frame();
    }
};

TEST_F(Gestures, QuickTouchesCountTapsAndTheSecondMakesTheOnlyDoubleTap)
{
    QuickTouch(100, 100);
    ASSERT_EQ(Kinds(), std::vector<int>({Tap}));
    EXPECT_EQ((*Find(Tap))["tapcount"], 1);
    EXPECT_EQ((*Find(Tap))["touch"], 0);
    QuickTouch(103, 102); // within 0.1 inch (9.6 pixels at 96 DPI)
    QuickTouch(101, 100);
    EXPECT_EQ(Kinds(), std::vector<int>({Tap, Tap, DoubleTap, Tap}));
    EXPECT_EQ((*Find(Tap, 1))["tapcount"], 2);
    EXPECT_EQ((*Find(Tap, 2))["tapcount"], 3);
    // The tap waits out the double-tap time and is gone.
    Frames(8);
    EXPECT_EQ(Gesture_LiveCount(), 0);
    EXPECT_EQ(Gesture_TrackCount(), 0);
}

TEST_F(Gestures, SecondTouchTooLateOrTooFarStartsAfresh)
{
    QuickTouch(100, 100);
    Frames(7); // past 0.1 s
    QuickTouch(100, 100);
    QuickTouch(150, 100); // 50 pixels away
    EXPECT_EQ(Kinds(), std::vector<int>({Tap, Tap, Tap}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ((*Find(Tap, k))["tapcount"], 1) << k;
}

TEST_F(Gestures, WithTapCountingOffTheTapWaitsOutTheDoubleTapTime)
{
    GestureSettings s = Gesture_GetSettings();
    s.tapCount = false;
    Gesture_SetSettings(s);
    QuickTouch(100, 100);
    Frames(5); // 0.1 s after the lift: still waiting
    EXPECT_TRUE(Kinds().empty());
    Frames(2);
    ASSERT_EQ(Kinds(), std::vector<int>({Tap}));
    EXPECT_EQ((*Find(Tap))["tapcount"], 1);
    // A second touch in time makes a double tap and no tap at all.
    s_seen.clear();
    QuickTouch(100, 100);
    QuickTouch(100, 100);
    Frames(8);
    EXPECT_EQ(Kinds(), std::vector<int>({DoubleTap}));
}

TEST_F(Gestures, HeldTouchDragsAndAFastLastMoveFlicks)
{
    IO_OnTouchDown(0, 50, 60);
    Frames(11); // past 0.16 s without moving
    ASSERT_EQ(Kinds(), std::vector<int>({DragStart}));
    const Seen& start = *Find(DragStart);
    for (const char* key : {"diffX", "diffY", "rawdiffX", "rawdiffY", "guidiffX", "guidiffY"})
        EXPECT_EQ(start[key], 0) << key;
    EXPECT_EQ(start["rawstartposX"], 50);
    Frame(); // no move: no dragging event
    IO_OnTouchMove(0, 70, 60);
    Frame();
    ASSERT_NE(Find(Dragging), nullptr);
    EXPECT_EQ((*Find(Dragging))["rawdiffX"], 20);
    IO_OnTouchUp(0, 70, 60);
    Frame(); // 20 pixels in a frame: 1,200 pixels, 12.5 inches, a second
    EXPECT_EQ(Kinds(), std::vector<int>({DragStart, Dragging, DragEnd, Flick}));
    EXPECT_EQ((*Find(DragEnd))["isflick"], 1);
}

TEST_F(Gestures, SlowLastMoveEndsTheDragWithoutAFlick)
{
    IO_OnTouchDown(0, 50, 60);
    IO_OnTouchMove(0, 50, 60);
    Frame();
    IO_OnTouchMove(0, 70, 60); // a first move beyond 0.1 inch drags at once
    Frame();
    IO_OnTouchMove(0, 71, 60); // 60 pixels a second
    Frame();
    IO_OnTouchUp(0, 71, 60);
    Frame();
    EXPECT_EQ(Kinds(), std::vector<int>({DragStart, Dragging, DragEnd}));
    EXPECT_EQ((*Find(DragEnd))["isflick"], 0);
}

TEST_F(Gestures, OlderFormatMakesNoGestures)
{
    Archive_SetNewerFormat(false);
    QuickTouch(100, 100);
    IO_OnTouchDown(0, 100, 100);
    Frames(12);
    EXPECT_TRUE(Kinds().empty());
    EXPECT_EQ(Gesture_TrackCount(), 0);
}

// Two touches moving straight towards each other by 10 pixels a frame.
TEST_F(Gestures, PinchStartsShrinksPausesAndEndsWithScalesOfOne)
{
    IO_OnTouchDown(0, 100, 100);
    IO_OnTouchDown(1, 300, 100);
    Frame();
    IO_OnTouchMove(0, 110, 100);
    IO_OnTouchMove(1, 290, 100);
    Frame(); // beyond 0.1 inch: the pinch starts at the end of this frame
    Frame();
    ASSERT_EQ(Kinds(PinchStart, PinchEnd), std::vector<int>({PinchStart}));
    EXPECT_EQ((*Find(PinchStart))["relativescale"], 1);
    EXPECT_EQ((*Find(PinchStart))["rawmidpointX"], 200);
    IO_OnTouchMove(0, 120, 100);
    IO_OnTouchMove(1, 280, 100);
    Frame();
    ASSERT_EQ(Kinds(PinchStart, PinchEnd), std::vector<int>({PinchStart, PinchIn}));
    const Seen& in = *Find(PinchIn);
    EXPECT_NEAR(in["relativescale"], 160.0 / 180.0, 1e-5);
    EXPECT_NEAR(in["absolutescale"], 160.0 / 180.0, 1e-5);
    EXPECT_EQ(in["touch1"], 0);
    EXPECT_EQ(in["touch2"], 1);
    Frames(3); // unchanged distance: nothing
    EXPECT_EQ(Kinds(PinchStart, PinchEnd).size(), 2u);
    IO_OnTouchMove(1, 300, 100);
    Frame();
    EXPECT_EQ(Kinds(PinchStart, PinchEnd).back(), PinchOut);
    IO_OnTouchUp(1, 300, 100);
    Frame();
    ASSERT_EQ(Kinds(PinchStart, PinchEnd).back(), PinchEnd);
    const Seen* end = nullptr;
    for (const Seen& s : s_seen)
        if (s.kind == PinchEnd) end = &s;
    EXPECT_EQ((*end)["relativescale"], 1);
    EXPECT_EQ((*end)["absolutescale"], 1);
    // One pinch only over the pair, and none started by the third touch.
    int starts = 0;
    for (int k : Kinds()) starts += k == PinchStart;
    EXPECT_EQ(starts, 1);
}

// A third touch moving towards one of a pinched pair makes no second pinch
// with either of its tracks.
TEST_F(Gestures, ThirdTouchNearAPinchedPairStartsNoSecondPinch)
{
    // Touch 0 stays; touch 1 comes at it: a pinch on the pair (0, 1).
    IO_OnTouchDown(0, 100, 100);
    IO_OnTouchDown(1, 300, 100);
    IO_OnTouchDown(2, 100, 300);
    Frame();
    IO_OnTouchMove(1, 280, 100);
    Frame();
    Frame();
    ASSERT_EQ(Kinds(PinchStart, PinchStart).size(), 1u);
    // Touch 2 comes at touch 0 the same way, which alone would pinch.
    for (int k = 1; k <= 4; ++k) {
        IO_OnTouchMove(2, 100, 300 - 20 * k);
        Frame();
    }
    EXPECT_EQ(Kinds(PinchStart, PinchStart).size(), 1u);
    // Once the first pinch ends, the pair (0, 2) may pinch.
    IO_OnTouchUp(1, 280, 100);
    Frames(2);
    IO_OnTouchMove(2, 100, 200);
    Frames(2);
    EXPECT_EQ(Kinds(PinchStart, PinchStart).size(), 2u);
}

// Touch 1 turns around touch 0 at 100 pixels by `step` degrees a frame.
void Orbit(double degrees)
{
    const double r = degrees * 3.14159265358979 / 180.0;
    IO_OnTouchMove(1, 200 + int(std::lround(100 * std::sin(r))), 200 + int(std::lround(100 * std::cos(r))));
}

TEST_F(Gestures, SteadyTurnStartsARotationAndAReversingOneDoesNot)
{
    struct Case {
        const char* what;
        double step;
        bool reverses;
        bool rotates;
    } cases[] = {
        {"two degrees a frame, one way", 2, false, true},
        {"three degrees back and forth", 3, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        IO_OnTouchDown(0, 200, 200);
        IO_OnTouchDown(1, 200, 300);
        double angle = 0;
        for (int f = 0; f < 14; ++f) {
            angle += (c.reverses && f % 2) ? -c.step : c.step;
            Orbit(angle);
            Frame();
        }
        Frame();
        const bool started = !Kinds(RotateStart, RotateStart).empty();
        EXPECT_EQ(started, c.rotates) << c.what;
        if (c.rotates) {
            Orbit(angle + 10);
            Frame();
            const Seen* last = nullptr;
            for (const Seen& s : s_seen)
                if (s.kind == Rotating) last = &s;
            ASSERT_NE(last, nullptr) << c.what;
            EXPECT_NEAR(std::fabs((*last)["relativeangle"]), 10, 0.7) << c.what;
            IO_OnTouchUp(0, 200, 200);
            IO_OnTouchUp(1, 200, 300);
            Frame();
            ASSERT_NE(Find(RotateEnd), nullptr) << c.what;
            EXPECT_EQ((*Find(RotateEnd))["relativeangle"], 0);
        }
        IO_OnTouchUp(0, 200, 200);
        IO_OnTouchUp(1, 200, 300);
        Frames(10);
        TearDown();
    }
}

// A script may destroy an event's map and a new map take its id: the next
// frame must free only the map the event made.
TEST_F(Gestures, NextFrameFreesOnlyTheMapTheEventMade)
{
    static int32_t replacement = -1;
    Gesture_SetHooks(nullptr, [](int32_t, int32_t mapId, const std::vector<int32_t>&) {
        DsMap_Destroy(mapId);
        replacement = DsMap_CreateEmpty();
        EXPECT_EQ(replacement, mapId);
    });
    QuickTouch(100, 100);
    Frame();
    ASSERT_GE(replacement, 0);
    EXPECT_NE(DsMap_Get(replacement), nullptr);
    DsMap_Destroy(replacement);
    // An untouched event map is freed by the next frame.
    s_seen.clear();
    Gesture_SetHooks(nullptr, &Record);
    Frames(8);
    QuickTouch(100, 100);
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_NE(DsMap_Get(s_seen[0].mapId), nullptr);
    Frame();
    EXPECT_EQ(DsMap_Get(s_seen[0].mapId), nullptr);
}

TEST(TouchDevices, FingersTakeTheLowestFreeDeviceAndAnEleventhNone)
{
    CHostFingerSlots slots;
    for (int f = 0; f < 10; ++f) EXPECT_EQ(slots.Down(500 + f), f);
    EXPECT_EQ(slots.Down(999), -1);
    EXPECT_EQ(slots.Down(503), 3); // a finger already down keeps its device
    EXPECT_EQ(slots.Up(503), 3);
    EXPECT_EQ(slots.Up(503), -1);
    EXPECT_EQ(slots.Down(999), 3);
    EXPECT_EQ(slots.Find(999), 3);
}

TEST(TouchDevices, TouchesOnLaterDevicesHoldButtonOneAndTheirPosition)
{
    IO_InitState();
    IO_Update();
    IO_OnTouchDown(4, 30, 40);
    IO_OnTouchDown(0, 7, 8);
    IO_Update();
    EXPECT_EQ(IO_MouseButtonHeld(1, 4), 1);
    EXPECT_EQ(IO_MouseButtonPressed(1, 4), 1);
    EXPECT_EQ(IO_GetDeviceRawX(4), 30);
    EXPECT_EQ(IO_GetDeviceRawY(4), 40);
    EXPECT_EQ(IO_MouseButtonHeld(1, 0), 1); // device 0 is the left button
    EXPECT_EQ(IO_GetDeviceRawX(0), 7);
    IO_OnTouchUp(4, 31, 41);
    IO_Update();
    EXPECT_EQ(IO_MouseButtonHeld(1, 4), 0);
    EXPECT_EQ(IO_MouseButtonReleased(1, 4), 1);
    EXPECT_EQ(IO_GetDeviceRawX(4), 31);
    // Device 10 and beyond answer 0.
    for (int device : {10, 11, -1}) {
        EXPECT_EQ(IO_GetDeviceRawX(device), 0) << device;
        EXPECT_EQ(IO_GetDeviceRawY(device), 0) << device;
    }
}

} // namespace

}  // namespace Gesture_test
