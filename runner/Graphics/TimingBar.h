// Timing markers of the debug overlay: each frame records when its phases
// began and ended, in the order they began, so the overlay can draw them as
// coloured bars. Nested markers lie over their parents.
#pragma once
#include <cstdint>

struct TimingBarEntry {
    int64_t start = 0, end = 0;  // microseconds of the runner's clock
    uint32_t colour = 0;         // 0xAABBGGRR
    const char* name = nullptr;  // kept, not drawn
};

constexpr int kTimingBarMaxMarkers = 1024;
constexpr int kTimingBarMaxOpen = 20;

// Opens a marker (starting a frame when none is open). Past 1024 markers or
// with 20 markers open nothing is recorded, so the matching End closes the
// marker below.
void TimingBar_Begin(uint32_t colour, const char* name);
// Closes the innermost open marker at the current time; nothing when none is open.
void TimingBar_End();

// Starts the frame's markers: none recorded, bind and batch counts 0, then
// the "Total" marker.
void DebugOverlay_BeginFrame();
bool DebugOverlay_FrameStarted();
void DebugOverlay_SetFrameStarted(bool started);
int64_t DebugOverlay_FrameStartTime();
// Closes the innermost open marker (normally "Total") and forgets the rest.
void TimingBar_CloseFrame();

int TimingBar_Count();
int TimingBar_OpenDepth();
const TimingBarEntry& TimingBar_Get(int index);
// No frame, no markers (tests, start of a run).
void TimingBar_Reset();
