// The overlay's audio views drawn from a live AL context into the recording
// device: the text is read back from the glyph boxes the quads sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Graphics/DebugOverlay.h"
#include "Graphics/Display_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TimingBar.h"
#include "Option/Switches.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"

namespace DebugOverlay_Audio_test {

namespace {

// One stretch of text rebuilt from glyph quads: x and y are the first vertex of its first glyph,
// and glyphs joined later only lengthen the text.
struct TextRun {
    float x, y;
    uint32_t colour;
    std::string text;
};

// Runs each test against a null AL device with a current context, while the graphics device
// records the draws. The context belongs to the device, so TearDown goes backwards: unbind the
// context, destroy it, then delete the device.
class DebugOverlayAudioTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        DebugOverlay_Reset();
        Display_ResetState();
        m_alDevice = new ALCdevice_null;
        ALCdevice_SetupSpeakers(m_alDevice);
        m_context = alcCreateContext(m_alDevice);
        alcMakeContextCurrent(m_context);
        m_device.SetRecording(true);
    }
    void TearDown() override
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        delete m_alDevice;
        Switches_SetDebugOverlay(0);
        DebugOverlay_Reset();
        Display_ResetState();
        CGraphicsTest::TearDown();
    }

    // Makes a mono 16-bit buffer of silence, hence two bytes a frame in the size passed on. The
    // samples stay in m_samples for the whole test; when that outer vector grows, the inner
    // vectors move but their storage does not, so earlier data pointers stay valid.
    ALuint Buffer(int frames)
    {
        m_samples.emplace_back(size_t(frames), int16_t(0));
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, m_samples.back().data(), frames * 2, 22050);
        return id;
    }

    // Gathers the vertices of the recorded draws of one primitive type, in draw order. The tests
    // read type 4 as separate triangles, six vertices to a glyph, and type 5 as strips of four
    // vertices.
    std::vector<QuadVertex> Vertices(int type)
    {
        std::vector<QuadVertex> out;
        for (const GpuCall& c : m_device.Draws()) {
            if (int(c.args[0]) != type) continue;
            const size_t n = c.bytes.size() / sizeof(QuadVertex), at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, c.bytes.data(), n * sizeof(QuadVertex));
        }
        return out;
    }

    // Glyph quads back to text: one run per colour and line, a new run where
    // the pen jumps.
    std::vector<TextRun> Text()
    {
        std::vector<TextRun> runs;
        const std::vector<QuadVertex> v = Vertices(4);
        float pen = -1;
        for (size_t i = 0; i + 6 <= v.size(); i += 6) {
            // The texture coordinates were divided by the 256 x 128 font image; multiplying back
            // and rounding gives the whole-pixel corner that identifies the glyph box.
            const int bx = int(std::lround(v[i].u * 256)), by = int(std::lround(v[i].v * 128));
            char c = '?';
            // The search starts at 33 because a space draws no quad. A box that matches no entry
            // leaves the '?', which shows up in a failed comparison.
            for (int k = 33; k <= 136; ++k)
                if (g_OverlayFontBoxes[k - 32][0] == bx && g_OverlayFontBoxes[k - 32][1] == by) c = char(k);
            // A glyph joins the run when it has the same colour and line and starts between the
            // pen and 8 pixels past it. A gap over 0.01 within that reach is read back as one
            // space; a wider gap, or a step back to the left, begins a new run.
            const bool joins = !runs.empty() && runs.back().colour == v[i].colour && runs.back().y == v[i].y &&
                               v[i].x >= pen - 0.01f && v[i].x <= pen + 8;
            if (!joins) runs.push_back(TextRun{v[i].x, v[i].y, v[i].colour, ""});
            else if (v[i].x > pen + 0.01f) runs.back().text += ' ';
            runs.back().text += c;
            // The second vertex of a quad is its right edge, which is where a directly following
            // glyph would start.
            pen = v[i + 1].x;
        }
        return runs;
    }
    // The white runs (outlines are drawn in another colour).
    std::vector<TextRun> WhiteText()
    {
        std::vector<TextRun> out;
        for (const TextRun& r : Text())
            if (r.colour == 0xFFFFFFFFu) out.push_back(r);
        return out;
    }

    ALCdevice_null* m_alDevice = nullptr;
    ALContextRec* m_context = nullptr;
    std::vector<std::vector<int16_t>> m_samples;
};

TEST_F(DebugOverlayAudioTest, SourceViewListsPlayingSourcesWithTheirQueues)
{
    ALuint sources[2] = {};
    alGenSources(2, sources);
    // The lengths differ so that the offset below can belong to only one of them: 250 of 1000
    // frames is a quarter of the first buffer.
    const ALuint a = Buffer(1000), b = Buffer(400);
    const ALuint queue[2] = {a, b};
    alSourceQueueBuffers(sources[0], 2, queue);
    alSourcef(sources[0], AL_GAIN, 0.5f);
    alSourcePlay(sources[0]);
    alSourcef(sources[0], AL_SAMPLE_OFFSET, 250); // a quarter into the current buffer
    // The second source is not playing and gets no row.
    alSourceQueueBuffers(sources[1], 1, &b);

    const int h = DebugOverlay_LineHeight();
    // The rows below are worked out from this height: the source row is at y = 100 + 2 * 15 = 130.
    ASSERT_EQ(h, 15);
    DebugOverlay_BeginDraw();
    DebugOverlay_DrawAudioSources();
    DebugOverlay_EndDraw();

    // Columns are as wide as a number of M's, so the expected positions are measured with the font
    // and not written as fixed pixels.
    const float w3 = DebugOverlay_TextWidth("MMM", -1), w5 = DebugOverlay_TextWidth("MMMMM", -1),
                w8 = DebugOverlay_TextWidth("MMMMMMMM", -1);
    const std::vector<TextRun> white = WhiteText();
    struct Want {
        float x, y;
        std::string text;
    };
    const float row = 100 + 2 * h;
    // The gain of 0.5 is shown as 32768, which is 0.5 * 65536, and the sample offset 250 as eight
    // hex digits, 000000fa. The size check after the table also proves that the silent second
    // source added no row.
    const Want want[] = {
        {10, 100, "Audio Debug!"},
        {10, 100 + float(h), "Active Sources"},
        {10, row, std::to_string(sources[0])},
        {10 + w3, row, std::to_string(a)},
        {10 + 2 * w3, row, "0"},
        {10 + 3 * w3, row, "2"},
        {10 + 4 * w3, row, "32768"},
        {10 + 4 * w3 + w5, row, "test"},
        {10 + 4 * w3 + w5 + w8, row, "000000fa"},
    };
    ASSERT_EQ(white.size(), std::size(want));
    for (size_t i = 0; i < white.size(); ++i) {
        EXPECT_EQ(white[i].text, want[i].text) << i;
        // Text starts on a whole pixel, so the column position is floored before comparing.
        EXPECT_FLOAT_EQ(white[i].x, std::floor(want[i].x)) << want[i].text;
        EXPECT_FLOAT_EQ(white[i].y, want[i].y) << want[i].text;
    }

    // One white box per queued buffer, 105 apart, and the red marker a
    // quarter into the current buffer's box; the buffer ids in red.
    const float left = 10 + 4 * w3 + w5 + 2 * w8;
    const std::vector<QuadVertex> strips = Vertices(5);
    // Three strips of four: vertices 0 to 3 are the first buffer's box, 4 to 7 the marker and 8 to
    // 11 the second box. In a box, vertex 0 is the bottom left, 1 the top left and 2 lies on the
    // right edge.
    ASSERT_EQ(strips.size(), 12u);
    EXPECT_FLOAT_EQ(strips[1].x, left);
    EXPECT_FLOAT_EQ(strips[1].y, row);
    EXPECT_FLOAT_EQ(strips[2].x - strips[1].x, 100);
    EXPECT_FLOAT_EQ(strips[0].y - strips[1].y, float(h));
    EXPECT_EQ(strips[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(strips[5].x, left + 25);
    EXPECT_EQ(strips[4].colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(strips[9].x, left + 105);
    std::vector<std::string> red;
    // The marker is red too, but it is a strip and not a glyph quad, so only the buffer ids are
    // found here.
    for (const TextRun& r : Text())
        if (r.colour == 0xFFFF0000u) red.push_back(r.text);
    EXPECT_EQ(red, (std::vector<std::string>{std::to_string(a), std::to_string(b)}));
}

// Goes through whole frames instead of calling a view directly, so it is the switch word that
// picks what is drawn. One source is kept playing, so an empty result cannot come from having
// nothing to list.
TEST_F(DebugOverlayAudioTest, ViewsFollowTheSwitchWordAndNeedAContext)
{
    ALuint s = 0;
    alGenSources(1, &s);
    const ALuint buffer = Buffer(100);
    alSourceQueueBuffers(s, 1, &buffer);
    alSourcePlay(s);
    struct Case {
        int flags;
        bool context;
        std::string first; // the first white run drawn, empty for none
    };
    const Case cases[] = {
        {0, true, ""},
        {DebugOverlay_Audio, true, "Audio Debug!"},
        {DebugOverlay_Audio, false, ""},             // no current context: nothing
        {DebugOverlay_Audio2, true, "Audio Sync Count 0"},
    };
    for (const Case& c : cases) {
        // Recorded calls pile up, so without this a case that draws nothing would still find the
        // text of the case before it.
        m_device.ClearCalls();
        alcMakeContextCurrent(c.context ? m_context : nullptr);
        Switches_SetDebugOverlay(c.flags);
        DebugOverlay_BeginFrame();
        DebugOverlay_EndFrame();
        // Quads wait in the batch; the recorder sees them once it is flushed.
        VertexBatch_Flush();
        const std::vector<TextRun> white = WhiteText();
        EXPECT_EQ(white.empty() ? std::string() : white[0].text, c.first) << c.flags;
    }
    alcMakeContextCurrent(m_context);
}

} // namespace

}  // namespace DebugOverlay_Audio_test
