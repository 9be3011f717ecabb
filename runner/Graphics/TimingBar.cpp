/*
 * Records when the phases of a frame begin and end. Beginning a marker appends a record and pushes
 * its index on a stack; ending one pops the index and stamps that record. Starting a frame empties
 * both and opens the marker that encloses the others, and closing the frame ends the innermost
 * marker and empties the stack, leaving the records readable.
 */
#include "Graphics/TimingBar.h"

#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Platform/Timer.h"

namespace {

// The frame's markers (fixed records: no allocation per frame), the stack of
// those still open, and when the frame started.
struct TimingBarState {
    TimingBarEntry markers[kTimingBarMaxMarkers];
    int open[kTimingBarMaxOpen] = {};
    int count = 0, depth = 0;
    bool frameStarted = false;
    int64_t frameStart = 0;
};

TimingBarState s_bars;

} // namespace

void DebugOverlay_BeginFrame()
{
    s_bars.depth = 0;
    // Must be set before TimingBar_Begin runs below, which would otherwise start a frame again
    // without end.
    s_bars.frameStarted = true;
    s_bars.frameStart = Timer_GetMicroseconds();
    s_bars.count = 0;
    D3DTexture_ResetChangeCount();
    VertexBatch_ResetDrawCalls();
    TimingBar_Begin(0xFF000080u, "Total");
}

void TimingBar_Begin(uint32_t colour, const char* name)
{
    if (!s_bars.frameStarted) DebugOverlay_BeginFrame();
    if (s_bars.count >= kTimingBarMaxMarkers || s_bars.depth >= kTimingBarMaxOpen) return;
    TimingBarEntry& m = s_bars.markers[s_bars.count];
    // With end equal to start, a marker that is never closed has length 0.
    m.start = m.end = Timer_GetMicroseconds();
    m.colour = colour;
    // Only the pointer is kept, so the text must outlive the record.
    m.name = name;
    s_bars.open[s_bars.depth++] = s_bars.count++;
}

void TimingBar_End()
{
    if (s_bars.depth <= 0) return;
    s_bars.markers[s_bars.open[--s_bars.depth]].end = Timer_GetMicroseconds();
}

void TimingBar_CloseFrame()
{
    TimingBar_End();
    s_bars.depth = 0;
}

bool DebugOverlay_FrameStarted()
{
    return s_bars.frameStarted;
}

void DebugOverlay_SetFrameStarted(bool started)
{
    s_bars.frameStarted = started;
}

int64_t DebugOverlay_FrameStartTime()
{
    return s_bars.frameStart;
}

int TimingBar_Count()
{
    return s_bars.count;
}

int TimingBar_OpenDepth()
{
    return s_bars.depth;
}

const TimingBarEntry& TimingBar_Get(int index)
{
    static const TimingBarEntry none;
    // A bad index gives an empty entry, static so that the reference stays valid.
    return index >= 0 && index < s_bars.count ? s_bars.markers[index] : none;
}

void TimingBar_Reset()
{
    s_bars.count = s_bars.depth = 0;
    s_bars.frameStarted = false;
    s_bars.frameStart = 0;
}
