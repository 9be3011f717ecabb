// The overlay's two audio views: the playing sources with their buffer
// queues, and the sync group picked for debugging.
#include <cinttypes>
#include <cstdint>

#include "Graphics/DebugOverlay.h"
#include "Sound/Audio_DebugInfo.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOutline = 0x0FF00000u;
constexpr uint32_t kRedText = 0xFF0000FFu;     // 0xAABBGGRR
constexpr uint32_t kWhiteBox = 0xFFFFFFFFu;    // device colours
constexpr uint32_t kRedBar = 0xFFFF0000u;
constexpr float kBoxWidth = 100, kBoxStep = 105;

// x of the marker for a play position inside a 100-wide box; 0 for a
// buffer without frames.
float Marker(int64_t position, int64_t frames)
{
    if (frames <= 0) return 0;
    // Frame 11025 of 44100 lands at 25.
    return float(100.0 * double(position) / double(frames));
}
} // namespace

void DebugOverlay_DrawAudioSources()
{
    std::vector<AudioDebugSource> sources;
    // Without source data nothing is drawn, yet a successful empty list still gets both headings.
    if (!Audio_DebugPlayingSources(sources)) return;
    // Column widths are measured from runs of M, so the table follows the font.
    const float w3 = DebugOverlay_TextWidth("MMM", -1), w5 = DebugOverlay_TextWidth("MMMMM", -1),
                w8 = DebugOverlay_TextWidth("MMMMMMMM", -1);
    const float h = float(DebugOverlay_LineHeight());
    // The boxes start after four narrow columns, the gain, the buffer name and the position; these
    // terms must match the text offsets in the second loop. The top leaves room for two heading
    // rows.
    const float left = 10 + 4 * w3 + w5 + 2 * w8, top = 100 + 2 * h;
    // Boxes first, then every text: the text stays on top, and the glyphs of
    // all rows share one texture run in the batch instead of alternating
    // with the untextured boxes.
    float y = top;
    for (const AudioDebugSource& s : sources) {
        for (size_t k = 0; k < s.queue.size(); ++k) {
            // Boxes are 100 wide with a gap of 5, so the third starts 210 right of the first.
            const float bx = left + kBoxStep * float(k);
            DebugOverlay_FillRect(bx, y, kBoxWidth, h, kWhiteBox);
            // Buffer ids are compared as signed because currentBuffer is negative when there is
            // none; the marker goes only on the current buffer's box.
            if (int32_t(s.queue[k]) == s.currentBuffer)
                DebugOverlay_FillRect(bx + Marker(s.playPosition, s.currentFrames), y, 1, h, kRedBar);
        }
        y += h;
    }
    DebugOverlay_PrintOutlined(10, 100, kOutline, kWhite, "Audio Debug!");
    DebugOverlay_PrintOutlined(10, 100 + h, kOutline, kWhite, "Active Sources");
    // Back to the first row: both loops must step through the same list by the same height, or
    // text and boxes part.
    y = top;
    for (const AudioDebugSource& s : sources) {
        DebugOverlay_PrintOutlined(10, y, kOutline, kWhite, "%u", s.id);
        DebugOverlay_PrintOutlined(10 + w3, y, kOutline, kWhite, "%d", s.currentBuffer);
        DebugOverlay_PrintOutlined(10 + 2 * w3, y, kOutline, kWhite, "%d", s.processed);
        DebugOverlay_PrintOutlined(10 + 3 * w3, y, kOutline, kWhite, "%d", s.queued);
        // Printed as a fraction of 65536: gain 1.0 shows 65536 and 0.5 shows 32768.
        DebugOverlay_PrintOutlined(10 + 4 * w3, y, kOutline, kWhite, "%d", int(s.gain * 65536.0f));
        DebugOverlay_PrintOutlined(10 + 4 * w3 + w5, y, kOutline, kWhite, "%-10s",
                                   s.currentBuffer < 0 ? "none" : s.bufferName.c_str());
        DebugOverlay_PrintOutlined(10 + 4 * w3 + w5 + w8, y, kOutline, kWhite, "%08x", uint32_t(s.playPosition));
        for (size_t k = 0; k < s.queue.size(); ++k)
            DebugOverlay_Print(left + kBoxStep * float(k) + 40, y, kRedText, "%u", s.queue[k]);
        y += h;
    }
}

void DebugOverlay_DrawSyncGroup()
{
    AudioDebugSyncGroup g;
    Audio_DebugSyncGroupState(g);
    // A negative index means no group is picked, so only the count is shown.
    if (g.index < 0) {
        DebugOverlay_PrintOutlined(10, 100, kOutline, kWhite, "Audio Sync Count %d", g.groupCount);
        return;
    }
    const float h = float(DebugOverlay_LineHeight());
    DebugOverlay_PrintOutlined(10, 100, kOutline, kWhite, "Audio Sync Count %d Debug %d, %d channels, %d fails",
                               g.groupCount, g.index, g.trackCount, g.restarts);
    float y = 100 + h;
    for (int k = 0; k < g.queuedBuffers; ++k) {
        const float bx = 10 + kBoxStep * float(k);
        DebugOverlay_FillRect(bx, y, kBoxWidth, h, kWhiteBox);
        // The offset is measured against the first buffer's length, so the marker belongs to box 0
        // alone.
        if (k == 0) DebugOverlay_FillRect(bx + Marker(g.sampleOffset, g.firstBufferFrames), y, 1, h, kRedBar);
    }
    y += h;
    DebugOverlay_PrintOutlined(10, y, kOutline, kWhite, "%d buffers queued", g.queuedBuffers);
    for (size_t i = 0; i < g.tracks.size(); ++i) {
        const AudioDebugSyncTrack& t = g.tracks[i];
        // Stepping before printing puts the first track under the buffer count: heading at 100,
        // boxes at 100 + h, count at 100 + 2h, track 0 at 100 + 3h.
        y += h;
        DebugOverlay_PrintOutlined(10, y, kOutline, kWhite,
                                   "Channel %d : %s : %" PRId64 " bytes %d channels %d hz synclen %" PRId64 " (%" PRId64 ")",
                                   int(i), t.soundName.empty() ? "NULL" : t.soundName.c_str(), t.totalFrames,
                                   t.channels, t.rate, t.syncLength, t.syncPhase);
    }
}
