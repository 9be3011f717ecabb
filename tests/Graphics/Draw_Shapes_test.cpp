// The shapes and the script-built primitive as the device receives them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Graphics/Draw_Primitive.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics_API/GpuDevice.h"

namespace Draw_Shapes_test {

namespace {

// The vertex fields the tests check, copied out of the device's raw bytes. Bytes 8 to 11, between
// y and the colour, are not kept, and u and v stay zero when the vertex is too short to hold them.
struct Vtx {
    float x, y;
    uint32_t colour;
    float u, v;
};
struct Draw {
    int type = 0;
    std::vector<Vtx> vertices;
};

class DrawShapesTest : public CGraphicsTest {
protected:
    // The drawing settings and the last error are shared between tests, so each test starts from
    // the default colour, depth 0, default circle precision, an empty primitive and no error text.
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        Draw_ResetColour();
        Draw_SetDepth(0.0f);
        Draw_InitCirclePrecision();
        Draw_PrimitiveReset();
        Error_ResetState();
    }
    void TearDown() override
    {
        Draw_InitCirclePrecision();
        Draw_PrimitiveReset();
        Draw_ResetColour();
        TextureList_FreeAll();
        Error_ResetState();
        CGraphicsTest::TearDown();
    }
    // Every draw since the last call, vertices decoded by their stride.
    std::vector<Draw> Drawn()
    {
        // Shapes wait in the batch until something flushes it; without this the device would not
        // yet have received the last ones.
        VertexBatch_Flush();
        std::vector<Draw> out;
        for (const GpuCall& c : m_device.Draws()) {
            Draw d;
            d.type = int(c.args[0]);
            // DrawPrimitive carries its primitive count in the third argument, the other recorded
            // draws in the second. Two primitives of type 4 (separate triangles) then make n = 6.
            const uint32_t primitives = uint32_t(c.op == "DrawPrimitive" ? c.args[2] : c.args[1]);
            const uint32_t n = GpuPrimitive_VertexCount(d.type, primitives);
            // The stride is worked out from the data rather than assumed: 144 bytes over 6
            // vertices give 24. A draw without vertices gets 0, which avoids dividing by zero.
            const size_t stride = n ? c.bytes.size() / n : 0;
            for (uint32_t i = 0; i < n; ++i) {
                const uint8_t* p = c.bytes.data() + i * stride;
                Vtx v{};
                std::memcpy(&v.x, p, 4);
                std::memcpy(&v.y, p + 4, 4);
                std::memcpy(&v.colour, p + 12, 4);
                if (stride >= 24) std::memcpy(&v.u, p + 16, 4), std::memcpy(&v.v, p + 20, 4);
                d.vertices.push_back(v);
            }
            out.push_back(d);
        }
        // Dropping the recorded calls is what makes the next Drawn() return only newer draws.
        m_device.ClearCalls();
        return out;
    }
    static size_t Count(const std::vector<Draw>& draws)
    {
        size_t n = 0;
        for (const Draw& d : draws) n += d.vertices.size();
        return n;
    }
};

using XY = std::pair<float, float>;
std::vector<XY> Points(const Draw& d)
{
    std::vector<XY> out;
    for (const Vtx& v : d.vertices) out.emplace_back(v.x, v.y);
    return out;
}

TEST_F(DrawShapesTest, ColourAndAlphaMakeTheVertexColour)
{
    // Alpha is clamped to 0..1 and then scaled with the fraction dropped: 0.5 * 255 = 127.5 gives
    // 127, while 2 and -1 end at 255 and 0.
    struct Case {
        float alpha;
        uint32_t byte;
    } cases[] = {{0.5f, 127}, {2.0f, 255}, {-1.0f, 0}, {1.0f, 255}};
    for (const Case& c : cases) {
        Draw_SetAlpha(c.alpha);
        EXPECT_EQ(Draw_GetAlphaByte(), c.byte) << c.alpha;
    }
    Draw_SetAlpha(1.0f);
    Draw_SetColour(255);
    // Script colours keep red in the low byte and the device keeps it in bits 16 to 23, so 255
    // becomes 0xFF0000 under a full alpha byte.
    EXPECT_EQ(Draw_GetColourD3D(), 0xFFFF0000u);
    EXPECT_EQ(Draw_GetColour() & 0xFFFFFFu, 255u);
    // A later alpha changes the current colour's top byte only.
    Draw_SetAlpha(0.5f);
    EXPECT_EQ(Draw_GetColourD3D(), 0x7FFF0000u);
    Draw_Point(3, 4);
    const std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 1);
    EXPECT_EQ(d[0].vertices[0].colour, 0x7FFF0000u);
    // Points are shifted by one pixel on both axes, so (3, 4) reaches the device as (4, 5).
    EXPECT_EQ(Points(d[0]), (std::vector<XY>{{4, 5}}));
}

TEST_F(DrawShapesTest, FilledRectangleCoversItsEndPixelsAndTheOutlineLightsItsCorners)
{
    Draw_Rectangle(12, 12, 10, 10, false);  // ends given in either order
    std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 4);
    // The ends are sorted and the far one is included: pixels 10 to 12 need edges at 10 and 13.
    // Two separate triangles make the six vertices.
    EXPECT_EQ(Points(d[0]), (std::vector<XY>{{10, 10}, {13, 10}, {13, 13}, {13, 13}, {10, 13}, {10, 10}}));

    Draw_Rectangle(10, 10, 12, 12, true);
    d = Drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].type, 3);
    // The outline is a closed line strip of five points, each one pixel further than the given
    // corner. The second draw puts a single point on each of the four corners.
    EXPECT_EQ(Points(d[0]), (std::vector<XY>{{11, 11}, {13, 11}, {13, 13}, {11, 13}, {11, 11}}));
    EXPECT_EQ(d[1].type, 1);
    EXPECT_EQ(Points(d[1]), (std::vector<XY>{{11, 11}, {13, 11}, {13, 13}, {11, 13}}));
}

TEST_F(DrawShapesTest, CornerColouredRectangleKeepsEdgesOffPixelCentres)
{
    Draw_RectangleColour(0, 0, 10, 10, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, false);
    const std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 6);
    // The far edge is 10 + 1 for the included pixel plus 0.01, which keeps it off the pixel
    // centre. The fan repeats its first corner, so vertex 4 must carry vertex 0's colour.
    EXPECT_EQ(Points(d[0]), (std::vector<XY>{{0, 0}, {11.01f, 0}, {11.01f, 11.01f}, {0, 11.01f}, {0, 0}}));
    EXPECT_EQ(d[0].vertices[0].colour, 0xFFFF0000u);
    EXPECT_EQ(d[0].vertices[1].colour, 0xFF00FF00u);
    EXPECT_EQ(d[0].vertices[2].colour, 0xFF0000FFu);
    EXPECT_EQ(d[0].vertices[4].colour, 0xFFFF0000u);
}

TEST_F(DrawShapesTest, CirclePrecisionSetsTheVertexCounts)
{
    // Precision is rounded down to a multiple of 4 and held within 4 to 64: 30 gives 28, 3 gives 4
    // and 100 gives 64. The 24 must stay last, because the vertex counts below depend on it.
    const std::pair<int, int> precisions[] = {{30, 28}, {3, 4}, {-5, 4}, {100, 64}, {24, 24}};
    for (auto [asked, got] : precisions) {
        Draw_SetCirclePrecision(asked);
        EXPECT_EQ(Draw_GetCirclePrecision(), got) << asked;
    }
    // With 24 segments a filled circle is 24 * 3 = 72 vertices of separate triangles, and an
    // outline is 24 + 1 = 25, the last point closing the strip.
    struct Case {
        const char* shape;
        std::function<void()> draw;
        size_t vertices;
        int type;
    } cases[] = {
        {"filled circle", [] { Draw_Circle(50, 50, 10, false); }, 72, 4},
        {"circle outline", [] { Draw_Circle(50, 50, 10, true); }, 25, 3},
        {"filled ellipse", [] { Draw_Ellipse(0, 0, 30, 10, false); }, 72, 4},
        {"filled round rectangle", [] { Draw_RoundRect(0, 0, 40, 30, 10, 10, false); }, 30, 6},
        {"round rectangle outline", [] { Draw_RoundRect(0, 0, 40, 30, 10, 10, true); }, 30, 3},
    };
    for (const Case& c : cases) {
        c.draw();
        const std::vector<Draw> d = Drawn();
        ASSERT_EQ(d.size(), 1u) << c.shape;
        EXPECT_EQ(d[0].vertices.size(), c.vertices) << c.shape;
        EXPECT_EQ(d[0].type, c.type) << c.shape;
    }
}

TEST_F(DrawShapesTest, CircleEdgesLieOnTheRadiusAroundTheOffsetCentre)
{
    Draw_SetCirclePrecision(4);
    Draw_Circle(10, 20, 5, true);
    const std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].vertices.size(), 5u);
    // Centre (10, 20) moves to (11, 21). Four segments of radius 5 then visit right, bottom, left
    // and top, and return to the right.
    const std::vector<XY> expect = {{16, 21}, {11, 26}, {6, 21}, {11, 16}, {16, 21}};
    for (size_t i = 0; i < expect.size(); ++i) {
        EXPECT_NEAR(d[0].vertices[i].x, expect[i].first, 1e-4) << i;
        EXPECT_NEAR(d[0].vertices[i].y, expect[i].second, 1e-4) << i;
    }
}

TEST_F(DrawShapesTest, RoundRectangleOutlineStartsAndEndsOnItsEdge)
{
    Draw_RoundRect(0, 0, 40, 30, 10, 10, true);
    const std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    const std::vector<XY> p = Points(d[0]);
    // The strip opens with its first arc point twice and closes on that same point, so the outline
    // has no gap and no stray line from elsewhere.
    EXPECT_EQ(p.front(), p[1]);
    EXPECT_EQ(p.back(), p[1]);
    // The first arc's first point: right edge, lower corner's centre height.
    EXPECT_NEAR(p[1].first, 41.01f, 1e-3);
    // The corner size 10 is a diameter, so the arc's centre lies 5 above the bottom edge: 30 +
    // 1.01 - 5 = 26.01.
    EXPECT_NEAR(p[1].second, 26.01f, 1e-3);
}

TEST_F(DrawShapesTest, DegenerateLinesAndArrowsDrawNothing)
{
    // A line whose ends coincide has no direction from which to work out its width, so these calls
    // must leave the batch empty.
    Draw_LineWidth(5, 5, 5, 5, 3);
    Draw_LineWidthColour(5, 5, 5, 5, 3, 0xFF, 0xFF00);
    Draw_Arrow(7, 7, 7, 7, 4);
    EXPECT_TRUE(Drawn().empty());

    Draw_LineWidthColour(0, 0, 10, 0, 4, 0x0000FF, 0x00FF00);
    const std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, 6);
    // Width 4 puts 2 on each side of the line, which itself moves by (1, 1): y becomes 3 and -1.
    // Vertices 0 and 3 belong to the first end and take its colour, 1 and 2 to the second.
    EXPECT_EQ(Points(d[0]), (std::vector<XY>{{1, 3}, {11, 3}, {11, -1}, {1, -1}}));
    EXPECT_EQ(d[0].vertices[0].colour, 0xFFFF0000u);
    EXPECT_EQ(d[0].vertices[1].colour, 0xFF00FF00u);
    EXPECT_EQ(d[0].vertices[3].colour, 0xFFFF0000u);
}

TEST_F(DrawShapesTest, HealthbarDrawsItsShareInTheMergedColour)
{
    const uint32_t minC = 0x0000FF, midC = 0x00FFFF, maxC = 0x00FF00;
    // With the back and border switched off, only the bar itself is drawn. An amount of 75 lies
    // half-way between the middle colour at 50 and the maximum at 100.
    Draw_Healthbar(0, 0, 100, 10, 75, 0x808080, minC, midC, maxC, 0, false, false);
    std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    // Half-way between mid (255, 255, 0) and max (0, 255, 0): red 127.5 → 128.
    const uint32_t expectColour = 0xFF000000u | 0x80FF00u;
    EXPECT_EQ(d[0].vertices[0].colour, expectColour);
    EXPECT_FLOAT_EQ(d[0].vertices[0].x, 0.0f);
    EXPECT_NEAR(d[0].vertices[1].x, 76.01f, 1e-4) << "the bar ends at 75, inclusive";

    // Nothing but the back and its border when the amount is 0.
    Draw_Healthbar(0, 0, 100, 10, -5, 0x808080, minC, midC, maxC, 0, true, true);
    d = Drawn();
    // The total is taken over all draws, so a bar drawn for the negative amount would push it
    // above 10.
    EXPECT_EQ(Count(d), 10u);
}

TEST_F(DrawShapesTest, PrimitiveDrawsWholePrimitivesAndRepeatsOnASecondEnd)
{
    // Ending a primitive does not clear its vertices. The third vertex, added after the first end,
    // therefore completes the triangle, and a further end draws the same three again: 3 + 3 = 6.
    Draw_PrimitiveBegin(4, -1);
    Draw_Vertex(0, 0);
    Draw_Vertex(10, 0);
    Draw_PrimitiveEnd();
    EXPECT_TRUE(Drawn().empty()) << "two vertices are no triangle";

    Draw_Vertex(0, 10);
    Draw_PrimitiveEnd();
    Draw_PrimitiveEnd();
    EXPECT_EQ(Count(Drawn()), 6u);

    // A fifth vertex is spare: it must not pair with the next shape's.
    Draw_Vertex(20, 20);
    Draw_Vertex(30, 30);
    Draw_PrimitiveEnd();
    std::vector<Draw> d = Drawn();
    // Five vertices hold 5 / 3 = 1 whole triangle, so three are sent and two left out.
    EXPECT_EQ(Count(d), 3u);

    Draw_PrimitiveBegin(9, -1);
    for (int i = 0; i < 6; ++i) Draw_Vertex(float(i), 0);
    Draw_PrimitiveEnd();
    EXPECT_TRUE(Drawn().empty()) << "an unknown kind draws nothing";

    Draw_PrimitiveBegin(1, -1);
    for (int i = 0; i < 1100; ++i) Draw_Vertex(float(i), 0);
    // Vertices past the limit are dropped: after 1100 calls the count stays at 1001. The primitive
    // is never ended here; TearDown resets it.
    EXPECT_EQ(Draw_PrimitiveVertexCount(), 1001);
}

TEST_F(DrawShapesTest, PrimitiveTextureMustBeALiveTextureOrAKnownPageItem)
{
    Draw_PrimitiveBegin(4, 5);
    EXPECT_NE(std::string(Error_GetLastText()).find("Illegal texture supplied."), std::string::npos);
    // Clearing the text keeps the next check from passing on this message.
    Error_ResetState();

    // A large number that no getter handed out is refused the same way.
    Draw_PrimitiveBegin(4, 0x7FFF0000);
    EXPECT_NE(std::string(Error_GetLastText()).find("Illegal texture supplied."), std::string::npos);
    Error_ResetState();

    // The page is not deleted here; once in the list it is left to TextureList_FreeAll in
    // TearDown.
    auto* page = new PlatformTexture;
    page->width = 64;
    page->height = 32;
    const int id = TextureList_Add(page, 64, 32);
    Draw_PrimitiveBegin(4, id);
    EXPECT_STREQ(Error_GetLastText(), "");
    Draw_VertexTexture(0, 0, 0.5f, 0.25f);
    Draw_VertexTexture(1, 0, 1, 0);
    Draw_VertexTexture(0, 1, 0, 1);
    Draw_PrimitiveEnd();
    const std::vector<Draw> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0].vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(d[0].vertices[0].v, 0.25f);

    // A page item maps u and v into its place on the page.
    TexturePageItem item{};
    item.Set(TexturePageItem::X, 16);
    item.Set(TexturePageItem::Y, 8);
    item.Set(TexturePageItem::CropWidth, 32);
    item.Set(TexturePageItem::CropHeight, 16);
    item.Set(TexturePageItem::TextureId, int16_t(id));
    // A page item is passed as its address, and that number is accepted only while the item is
    // registered, so this must come before the primitive begins.
    TexturePageItem_RegisterRuntime(&item);
    Draw_PrimitiveBegin(1, reinterpret_cast<intptr_t>(&item));
    Draw_VertexTexture(0, 0, 0.5f, 0.5f);
    Draw_PrimitiveEnd();
    // The item is a local, so its address is withdrawn before the assertions below can return
    // early.
    TexturePageItem_UnregisterRuntime(&item);
    EXPECT_STREQ(Error_GetLastText(), "");
    const std::vector<Draw> p = Drawn();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_FLOAT_EQ(p[0].vertices[0].u, (32 * 0.5f + 16) / 64);
    EXPECT_FLOAT_EQ(p[0].vertices[0].v, (16 * 0.5f + 8) / 32);
}

TEST_F(DrawShapesTest, ShapesOfOneKindShareABatchAndStripsDoNot)
{
    // Separate triangles can follow one another in a single draw, so ten rectangles become one
    // call. Joined strips would gain a line from one circle to the next, so three outlines stay
    // three calls.
    for (int i = 0; i < 10; ++i) Draw_Rectangle(float(i), 0, float(i) + 2, 2, false);
    EXPECT_EQ(Drawn().size(), 1u);
    for (int i = 0; i < 3; ++i) Draw_Circle(10, 10, 5, true);
    EXPECT_EQ(Drawn().size(), 3u);
}

} // namespace

}  // namespace Draw_Shapes_test
