#include "Graphics/TimingBar.h"

#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Platform/Timer.h"

namespace {
// Fixed records: no allocation per frame.
TimingBarEntry s_markers[kTimingBarMaxMarkers];
int s_open[kTimingBarMaxOpen];
int s_count = 0, s_depth = 0;
bool s_frameStarted = false;
int64_t s_frameStart = 0;
} // namespace

void DebugOverlay_BeginFrame()
{
    s_depth = 0;
    s_frameStarted = true;
    s_frameStart = Timer_GetMicroseconds();
    s_count = 0;
    D3DTexture_ResetChangeCount();
    VertexBatch_ResetDrawCalls();
    TimingBar_Begin(0xFF000080u, "Total");
}

void TimingBar_Begin(uint32_t colour, const char* name)
{
    if (!s_frameStarted) DebugOverlay_BeginFrame();
    if (s_count >= kTimingBarMaxMarkers || s_depth >= kTimingBarMaxOpen) return;
    TimingBarEntry& m = s_markers[s_count];
    m.start = m.end = Timer_GetMicroseconds();
    m.colour = colour;
    m.name = name;
    s_open[s_depth++] = s_count++;
}

void TimingBar_End()
{
    if (s_depth <= 0) return;
    s_markers[s_open[--s_depth]].end = Timer_GetMicroseconds();
}

void TimingBar_CloseFrame()
{
    TimingBar_End();
    s_depth = 0;
}

bool DebugOverlay_FrameStarted()
{
    return s_frameStarted;
}

void DebugOverlay_SetFrameStarted(bool started)
{
    s_frameStarted = started;
}

int64_t DebugOverlay_FrameStartTime()
{
    return s_frameStart;
}

int TimingBar_Count()
{
    return s_count;
}

int TimingBar_OpenDepth()
{
    return s_depth;
}

const TimingBarEntry& TimingBar_Get(int index)
{
    static const TimingBarEntry none;
    return index >= 0 && index < s_count ? s_markers[index] : none;
}

void TimingBar_Reset()
{
    s_count = s_depth = 0;
    s_frameStarted = false;
    s_frameStart = 0;
}
