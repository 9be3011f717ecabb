// Models on the recording device: what a replay records per texture, when a
// recording is made again or recoloured, and the text form read back from
// its own output and from damaged texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/Model3D.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/GraphicsRecorder.h"

namespace Model3D_test {

namespace {

class Model3DTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        Draw_ResetColour();
        Primitive_Reset();
    }
    // The model, the model table and the texture list are emptied while the recording device is
    // still installed. The base teardown takes the device away and must therefore come last.
    void TearDown() override
    {
        m_model.Clear();
        Model3D_FreeAll();
        Primitive_Reset();
        Draw_ResetColour();
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
    // AddCommand is given a pointer without a length, so the values are padded with zeros to ten.
    // A caller may list just the leading ones; values after the tenth would be dropped.
    void Add(int32_t kind, std::vector<double> values)
    {
        values.resize(10);
        m_model.AddCommand(kind, values.data());
    }
    // A primitive of n plain vertices whose x is their number.
    void AddPrimitive(int type, int n)
    {
        Add(Model3D_Begin, {double(type)});
        for (int i = 0; i < n; ++i) Add(Model3D_Vertex, {double(i), 0, 0});
        Add(Model3D_End, {});
    }
    // AddPrimitive numbers its vertices through x, so the list returned here shows which source
    // vertex stands at each place of the recorded triangles.
    std::vector<int> TriangleXs(size_t recorder = 0) const
    {
        std::vector<int> out;
        for (const Vertex3D& v : m_model.Recorder(recorder)->lists[GraphicsRecorder::Triangles].vertices)
            out.push_back(int(v.x));
        return out;
    }
    // TextLines ends its lines with a newline. It is taken off here and replaced by the break that
    // the chosen form uses, so LoadText is tried with both kinds.
    std::string Text(bool file) const
    {
        std::string text;
        // Files break lines with CR LF.
        for (std::string line : m_model.TextLines(file)) {
            line.pop_back();
            text += line;
            text += file ? "\r\n" : "\n";
        }
        return text;
    }

    Model3D m_model;
};

TEST_F(Model3DTest, StripsAndFansRecordAsTriangleListsKeepingTheirWinding)
{
    // A strip of four vertices gives two triangles. The second would be 1, 2, 3 with its winding
    // flipped, so it is recorded as 3, 2, 1.
    AddPrimitive(5, 4);
    m_model.Draw(0, 0, 0, -1);
    EXPECT_EQ(TriangleXs(), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    m_model.Clear();
    m_device.ClearCalls();
    // A fan of five vertices gives three triangles that share vertex 0. The line strip and the
    // points go to lists of their own, which is why one model leads to three draw calls.
    AddPrimitive(6, 5);
    AddPrimitive(3, 3);
    AddPrimitive(1, 2);
    m_model.Draw(0, 0, 0, -1);
    EXPECT_EQ(TriangleXs(), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    const GraphicsRecorder* r = m_model.Recorder(0);
    EXPECT_EQ(r->lists[GraphicsRecorder::Lines].vertices.size(), 4u) << "a 3-vertex line strip is two lines";
    EXPECT_EQ(r->lists[GraphicsRecorder::Points].vertices.size(), 2u);
    // One draw call per list, from static buffers made once.
    const std::vector<GpuCall> draws = m_device.CallsNamed("DrawPrimitive");
    ASSERT_EQ(draws.size(), 3u);
    // The first argument is the primitive type: 4 for triangles, 2 for lines, 1 for points. The
    // third is the number of primitives, here the three triangles of the fan.
    EXPECT_EQ(draws[0].args[0], 4);
    EXPECT_EQ(draws[0].args[2], 3);
    EXPECT_EQ(draws[1].args[0], 2);
    EXPECT_EQ(draws[2].args[0], 1);
    const size_t buffers = m_device.CallsNamed("CreateVertexBuffer").size();
    // A new position must not lead to a new recording. The number of vertex buffers stays the same
    // while three more draw calls bring the total to six.
    m_model.Draw(1, 2, 3, -1);
    EXPECT_EQ(m_device.CallsNamed("CreateVertexBuffer").size(), buffers);
    EXPECT_EQ(m_device.CallsNamed("DrawPrimitive").size(), 6u);
}

TEST_F(Model3DTest, ATextureIdNamingANewTextureIsRecordedAgain)
{
    // Four entries are added so that id 3 names a texture.
    for (int i = 0; i < 4; ++i) TextureList_Add(new PlatformTexture, 8, 8);
    AddPrimitive(4, 3);
    m_model.Draw(0, 0, 0, -1);
    m_model.Draw(0, 0, 0, 3);
    ASSERT_EQ(m_model.RecorderCount(), 2u) << "-1 and 3 keep a recording each";
    const PlatformTexture* first = m_model.Recorder(1)->texture;
    EXPECT_EQ(first, TextureList_GetHandle(3));
    m_model.Draw(0, 0, 0, 3);
    EXPECT_EQ(m_model.Recorder(1)->texture, first);

    auto* replacement = new PlatformTexture;  // made while the old one lives: another address
    // Freeing slot 3 lets the next Add take the same id. The id then looks unchanged to the model
    // although the texture behind it is another one.
    TextureList_Free(3);
    ASSERT_EQ(TextureList_Add(replacement, 8, 8), 3);
    m_model.Draw(0, 0, 0, 3);
    ASSERT_EQ(m_model.RecorderCount(), 2u);
    // The recording for key 3 was replaced in place: the count stays at two, and the recording for
    // -1 keeps its position.
    EXPECT_EQ(m_model.Recorder(1)->texture, replacement);
    EXPECT_EQ(m_model.Recorder(0)->key, -1);
}

TEST_F(Model3DTest, ADrawColourChangeRecoloursWithoutReplaying)
{
    Draw_SetColour(0x0000FF);
    AddPrimitive(4, 3);
    m_model.Draw(0, 0, 0, -1);
    // Commands added after a draw do not reach the recording made before.
    Add(Model3D_Begin, {4});
    Add(Model3D_Vertex, {9, 9, 9});
    Draw_SetColour(0xFF0000);
    m_model.Draw(0, 0, 0, -1);
    const std::vector<Vertex3D>& v = m_model.Recorder(0)->lists[GraphicsRecorder::Triangles].vertices;
    ASSERT_EQ(v.size(), 3u);
    // In device order 0xFF0000 would be 0xFF0000FF, but the recorded draw colour has its lowest
    // bit clear. The vertex with its own green, further down, has bit 16 set instead: 0xFF01FF00,
    // not 0xFF00FF00. Comparing with the plain colours would fail.
    for (const Vertex3D& x : v) EXPECT_EQ(x.colour, 0xFF0000FEu);

    // Own colours do not follow the draw colour.
    m_model.Clear();
    Add(Model3D_Begin, {1});
    Add(Model3D_VertexColour, {0, 0, 0, 0x00FF00, 1});
    Add(Model3D_End, {});
    m_model.Draw(0, 0, 0, -1);
    Draw_SetColour(0x000000);
    m_model.Draw(0, 0, 0, -1);
    EXPECT_EQ(m_model.Recorder(0)->lists[GraphicsRecorder::Points].vertices[0].colour, 0xFF01FF00u);
}

TEST_F(Model3DTest, TextFormRoundTripsInFilesAndBuffers)
{
    Add(Model3D_Cylinder, {1.23456, -2, 0, 10, 10, 10.5, 1, 2, 1, 24});
    Add(Model3D_VertexColour, {0, 0, 0, 16777215, 0.5});
    const std::vector<std::string> lines = m_model.TextLines(true);
    // The lines are the version, the number of commands and then one line for each of the two
    // commands.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "100\n");
    EXPECT_EQ(lines[1], "2\n");
    EXPECT_EQ(lines[2], "11     1.2346    -2.0000     0.0000    10.0000    10.0000    10.5000     1.0000     2.0000"
                        "     1.0000    24.0000\n");
    EXPECT_EQ(m_model.TextLines(false)[3],
              "3 0.0000 0.0000 0.0000 16777215.0000 0.5000 0.0000 0.0000 0.0000 0.0000 0.0000\n");
    for (bool file : {true, false}) {
        Model3D loaded;
        const std::string text = Text(file);
        ASSERT_TRUE(loaded.LoadText(text.data(), text.size()));
        ASSERT_EQ(loaded.Commands().size(), 2u);
        const Model3DCommand& c = loaded.Commands()[0];
        EXPECT_EQ(c.kind, Model3D_Cylinder);
        // The command's values are 32-bit words. Coordinates hold the bits of a float and have to
        // be copied out, while the closed flag, the steps and the colour are integers and can be
        // converted directly.
        float x1;
        std::memcpy(&x1, &c.values[0], 4);
        EXPECT_FLOAT_EQ(x1, 1.2346f) << "four decimals";
        EXPECT_EQ(int32_t(c.values[8]), 1) << "closed";
        EXPECT_EQ(int32_t(c.values[9]), 24) << "steps";
        EXPECT_EQ(int32_t(loaded.Commands()[1].values[3]), 16777215);
        EXPECT_EQ(loaded.TextLines(file), m_model.TextLines(file));
    }
}

TEST_F(Model3DTest, DamagedTextsLoadWhatTheyHold)
{
    // A carriage return or a zero byte ends a line as well as a newline does, and empty lines are
    // skipped. The text with zero bytes is built with its length, 25, because a string made from a
    // plain literal would stop at the first zero.
    struct Case {
        std::string text;
        bool result;
        std::vector<int32_t> kinds;
    } cases[] = {
        {"101\n1\n2 1 2 3\n", false, {}},
        {"", false, {}},
        {"100\r2\r2 1 2 3\r\r\r2 4 5 6", true, {2, 2}},
        {std::string("100\0" "1\0" "14 0 0 0 1 1 1 1 1\0", 25), true, {14}},
        // A count beyond the text, or below zero, sizes nothing by itself.
        {"100\n2147483647\n2 1 2 3\n", true, {2}},
        {"100\n999999999999999999999\n2 1 2 3\n", true, {}},
        {"100\n-5\n2 1 2 3\n", true, {}},
        // Kinds outside the table and lines that are not numbers are dropped.
        {"100\n4\n16 0 0 0\n-1 0\nhello\n1\n", true, {1}},
        // Only the count's worth of lines is read.
        {"100\n1\n2 0 0 0\n2 0 0 0\n", true, {2}},
    };
    for (const Case& c : cases) {
        Model3D m;
        const double none[10] = {};
        m.AddCommand(Model3D_End, none);  // a load starts from an empty model
        EXPECT_EQ(m.LoadText(c.text.data(), c.text.size()), c.result) << c.text;
        std::vector<int32_t> kinds;
        for (const Model3DCommand& command : m.Commands()) kinds.push_back(command.kind);
        // The End command added above must be gone even where LoadText returns false: the first
        // two cases expect an empty list, so a refused text clears the model too.
        EXPECT_EQ(kinds, c.kinds) << c.text;
    }
    // Missing numbers stay zero; the last line needs no break.
    Model3D m;
    const std::string text = "100\n1\n4 1.5 2.5";
    ASSERT_TRUE(m.LoadText(text.data(), text.size()));
    ASSERT_EQ(m.Commands().size(), 1u);
    float values[10];
    std::memcpy(values, m.Commands()[0].values, sizeof values);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], 2.5f);
    for (int i = 2; i < 10; ++i) EXPECT_EQ(values[i], 0.0f);
}

TEST_F(Model3DTest, TheTableReusesFreedSlots)
{
    EXPECT_EQ(Model3D_Create(), 0);
    EXPECT_EQ(Model3D_Create(), 1);
    // Get answers null for the freed slot, for a negative index and for the index just past the
    // two slots. Create then fills the gap at 0 before the table grows.
    Model3D_Destroy(0);
    EXPECT_EQ(Model3D_Get(0), nullptr);
    EXPECT_EQ(Model3D_Get(-1), nullptr);
    EXPECT_EQ(Model3D_Get(2), nullptr);
    EXPECT_EQ(Model3D_Create(), 0);
}

} // namespace

}  // namespace Model3D_test
