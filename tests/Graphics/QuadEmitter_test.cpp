/*
 * These tests call the textured quad emitters and check the vertices that reach the device. An
 * emitter adds quads to a shared batch; the fixture's Drawn() flushes that batch, joins the
 * recorded draws into one vertex list and clears them, so each call sees what was drawn since the
 * last. Bounds() then reduces the list to a rectangle that can be compared with positions worked
 * out by hand. Draw alpha, depth, cull area, the corner id switch, the active camera and the
 * format flag are shared state, so tests that change them rely on the fixture or on their own last
 * lines to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "Archive/GameHeader.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/Mat4.h"
#include "Graphics/PageQuad.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/Shader_CornerId.h"
#include "Graphics/TexQuad.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Room/Camera.h"

namespace QuadEmitter_test {

namespace {

using F = TexturePageItem;

// The common item is a 10 x 12 image at (16, 32) on a 256 x 256 page, trimmed out of a 16 x 20
// original in which it sat at offset (3, 5). Most expected numbers below come from these values.
class QuadEmitterTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        m_page = TextureList_Add(new PlatformTexture, 256, 256);
        m_item = Item(16, 32, 10, 12, 3, 5, 10, 12, 16, 20, m_page);
        Draw_SetAlpha(1.0f);
        Draw_SetDepth(0.0f);
        // Tiled drawing fills the cull area, so this small one keeps the tile counts easy to work
        // out; TearDown sets a 1024 x 768 one again.
        Draw_SetCullRect({0, 0, 100, 100});
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test body early while corner ids may still be on; TearDown runs
        // even then and keeps them from altering the colours of later tests.
        Shader_EnableCornerId(false);
        Draw_SetCullRect({0, 0, 1024, 768});
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
    static TexturePageItem Item(int x, int y, int w, int h, int xo, int yo, int cw, int ch, int uw, int uh, int tex)
    {
        TexturePageItem item{};
        // The order must match the numbering of F::Field, since the loop uses the position as the
        // field number, and FieldCount must not exceed these 11 values. Each one has to fit in 16
        // bits.
        const int values[] = {x, y, w, h, xo, yo, cw, ch, uw, uh, tex};
        for (int f = 0; f < F::FieldCount; ++f) item.Set(F::Field(f), int16_t(values[f]));
        return item;
    }
    // The vertices of everything drawn since the last call.
    std::vector<QuadVertex> Drawn()
    {
        VertexBatch_Flush();
        std::vector<QuadVertex> out;
        for (const GpuCall& d : m_device.Draws()) {
            const size_t n = d.bytes.size() / sizeof(QuadVertex);
            // The old size is kept before growing the vector, so that each draw is copied in
            // behind the previous ones and emission order is preserved across draws.
            const size_t at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, d.bytes.data(), n * sizeof(QuadVertex));
        }
        m_device.ClearCalls();
        return out;
    }
    struct Box {
        float left, top, right, bottom;
    };
    static Box Bounds(const std::vector<QuadVertex>& v)
    {
        // The limits start inside out so that the first vertex replaces all four. An empty list
        // therefore returns left 1e30 and right -1e30 rather than a box at zero.
        Box b{1e30f, 1e30f, -1e30f, -1e30f};
        for (const QuadVertex& q : v) {
            b.left = std::min(b.left, q.x), b.right = std::max(b.right, q.x);
            b.top = std::min(b.top, q.y), b.bottom = std::max(b.bottom, q.y);
        }
        return b;
    }

    int m_page = -1;
    TexturePageItem m_item{};
};

TEST_F(QuadEmitterTest, DrawPlacesTheTrimmedImageAtItsOffsets)
{
    TexturePageItem item = Item(16, 32, 10, 12, 3, 5, 10, 12, 16, 20, m_page);
    Draw_SetAlpha(0.5f);
    // The offsets are added to the position and the trimmed size gives the far edges: 100 + 3 =
    // 103 and 50 + 5 = 55, then 103 + 10 = 113 and 55 + 12 = 67.
    ASSERT_TRUE(PageQuad_Draw(&item, 100, 50));
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    const Box b = Bounds(v);
    EXPECT_EQ(b.left, 103);
    EXPECT_EQ(b.top, 55);
    EXPECT_EQ(b.right, 113);
    EXPECT_EQ(b.bottom, 67);
    EXPECT_EQ(v[0].colour, 0x7FFFFFFFu) << "white at draw alpha 0.5 (127)";
    // Texture coordinates cover the page rectangle.
    EXPECT_FLOAT_EQ(v[0].u, 16.0f / 256);
    EXPECT_FLOAT_EQ(v[2].v, 44.0f / 256);

    // A crop size of 0 is drawn as 1 and kept as 1.
    TexturePageItem flat = Item(0, 0, 1, 1, 0, 0, 0, 0, 1, 1, m_page);
    ASSERT_TRUE(PageQuad_Draw(&flat, 0, 0));
    // The 1 is written back into the caller's item, so drawing can change the item it is given.
    EXPECT_EQ(flat.Get(F::CropWidth), 1);
    EXPECT_EQ(flat.Get(F::CropHeight), 1);
}

TEST_F(QuadEmitterTest, DrawExtScalesAboutTheOriginAndMirrors)
{
    TexturePageItem item = Item(0, 0, 10, 10, 4, 0, 10, 10, 20, 10, m_page);
    // The origin is measured on the untrimmed image, so the left edge lies (4 - 16) * 2 = -24 from
    // x 200, and the 10 pixel image is 20 wide at scale 2.
    ASSERT_TRUE(PageQuad_DrawExt(&item, 16, 0, 200, 100, 2, 1, 0, 0xFFFFFF, 1));
    Box b = Bounds(Drawn());
    EXPECT_EQ(b.left, 200 - 24);
    EXPECT_EQ(b.right, 200 - 24 + 20);

    ASSERT_TRUE(PageQuad_DrawExt(&item, 16, 0, 200, 100, 1, 1, 0, 0xFFFFFF, 1));
    const Box plain = Bounds(Drawn());
    ASSERT_TRUE(PageQuad_DrawExt(&item, 16, 0, 200, 100, -1, 1, 0, 0xFFFFFF, 1));
    const Box mirrored = Bounds(Drawn());
    // A negative scale reflects about the origin's position, not about the image's middle: the
    // plain quad spans 188 to 198, so the mirrored one spans 202 to 212.
    EXPECT_EQ(mirrored.left, 200 - (plain.right - 200));
    EXPECT_EQ(mirrored.right, 200 + (200 - plain.left));
}

TEST_F(QuadEmitterTest, RotationThresholdsDifferBetweenExtAndGeneral)
{
    // The angle lies between the two thresholds, 0.0001 and 0.001, so the same value must be
    // ignored by one emitter and applied by the other.
    const float angle = 0.0005f;
    ASSERT_TRUE(PageQuad_DrawExt(&m_item, 0, 0, 50, 50, 1, 1, angle, 0xFFFFFF, 1));
    auto v = Drawn();
    EXPECT_EQ(v[0].y, v[1].y) << "Ext leaves angles below 0.001 unrotated";
    ASSERT_TRUE(PageQuad_DrawGeneral(&m_item, 0, 0, 16, 20, 50, 50, 1, 1, angle, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                     0xFFFFFF, 1));
    v = Drawn();
    EXPECT_NE(v[0].y, v[1].y) << "General turns from 0.0001 on";
    // Positive angles turn counter-clockwise on screen: the top-right corner rises.
    EXPECT_LT(v[1].y, v[0].y);
}

TEST_F(QuadEmitterTest, PartsAreClippedToTheTrimmedImage)
{
    // Entirely inside the left margin (x offset 3): nothing drawn, true.
    EXPECT_TRUE(PageQuad_DrawPart(&m_item, 0, 0, 3, 20, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(PageQuad_DrawPart(&m_item, 0, 0, 16, 5, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Drawn().empty());

    // Starting in the margin: moved past it and cut to what the crop holds.
    ASSERT_TRUE(PageQuad_DrawPart(&m_item, 1, 0, 100, 100, 40, 40, 1, 1, 0, 0xFFFFFF, 1));
    const Box b = Bounds(Drawn());
    EXPECT_EQ(b.left, 42);
    EXPECT_EQ(b.right, 52);
    EXPECT_EQ(b.top, 45);
    EXPECT_EQ(b.bottom, 57);
}

TEST_F(QuadEmitterTest, TexQuadExtOfAnEmptyEntryDrawsEightByEight)
{
    const int id = TextureList_Add(new PlatformTexture, 0, 0);
    ASSERT_TRUE(TexQuad_DrawExt(id, 0, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 1));
    const Box b = Bounds(Drawn());
    EXPECT_EQ(b.right - b.left, 8);
    EXPECT_EQ(b.bottom - b.top, 8);
    // The 8 x 8 size is stored in the list entry and not just used for this draw, and the texel
    // width follows from it as 1 / 8.
    EXPECT_EQ(TextureList_GetEntry(id)->width, 8);
    EXPECT_EQ(TextureList_GetEntry(id)->height, 8);
    EXPECT_EQ(TextureList_GetEntry(id)->texelWidth, 0.125f);
}

TEST_F(QuadEmitterTest, TiledDrawing)
{
    // Scales that are tiny or negative are refused before anything is emitted, as they would give
    // no usable step between tiles.
    EXPECT_FALSE(PageQuad_DrawTiled(&m_item, 0, 0, 0, 0, 0.00005f, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    EXPECT_FALSE(PageQuad_DrawTiled(&m_item, 0, 0, 0, 0, 1, -1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Drawn().empty());
    // With tiling off in both directions the call comes down to one ordinary quad.
    EXPECT_TRUE(PageQuad_DrawTiled(&m_item, 0, 0, 0, 0, 1, 1, false, false, 0, 0, 0, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Drawn().size(), 6u);

    // Tiling across the 100 x 100 cull area with 16 x 20 steps covers it
    // with a tile to spare on each side, in one batch.
    ASSERT_TRUE(PageQuad_DrawTiled(&m_item, 0, 0, 5, 7, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    const auto v = Drawn();
    // Adding step - 1 before dividing rounds up: 115 / 16 = 7 and 119 / 20 = 5, plus 2 spare each,
    // make 9 columns and 7 rows, so 63 quads. The step is the untrimmed 16 x 20, not the 10 x 12
    // that is visible.
    const size_t columns = size_t((100 + 16 - 1) / 16 + 2), rows = size_t((100 + 20 - 1) / 20 + 2);
    EXPECT_EQ(v.size(), columns * rows * 6);
    const Box b = Bounds(v);
    EXPECT_LE(b.left, 0);
    EXPECT_LE(b.top, 0);
    EXPECT_GE(b.right, 100);
    EXPECT_GE(b.bottom, 100);

    // A zero-sized image has nothing to step by.
    TexturePageItem empty = Item(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, m_page);
    EXPECT_FALSE(PageQuad_DrawTiled(&empty, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
}

// Only a newer-format game drawing through a camera with a perspective gets
// the single quad; a flat camera, no camera, or an older-format game tile.
TEST_F(QuadEmitterTest, TiledDrawingGivesOneQuadOnlyThroughAPerspectiveCameraOfANewerGame)
{
    // The format flag is global and the fixture does not reset it, so the test saves it here and
    // restores it at the end.
    const bool savedNewer = Archive_NewerFormat();
    CViewCamera* camera = CCameraManager::Create();
    camera->SetViewWidth(100);
    camera->SetViewHeight(100);
    float perspective[16];
    Mat4_BuildPerspective(perspective, 1, 1, 1, 32000);
    struct Case {
        bool newer;
        int camera;  // 0 none, 1 flat, 2 perspective
        bool tiles;
    } cases[] = {
        {true, 0, true},   {true, 1, true},   {true, 2, false},
        {false, 0, true},  {false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "newer " << c.newer << ", camera " << c.camera);
        Archive_SetNewerFormat(c.newer);
        // Each case starts from the flat view again; the projection is then replaced just for the
        // cases marked 2.
        camera->BuildOrthoView(50, 50);
        if (c.camera == 2) camera->SetProjMat(perspective);
        // An id of -1 leaves no camera active, although the camera object still exists.
        CCameraManager::SetActive(c.camera == 0 ? -1 : camera->GetId());
        // EXPECT rather than ASSERT lets a failing case carry on, so the lines after the loop
        // still clear the cameras and restore the flag.
        EXPECT_TRUE(PageQuad_DrawTiled(&m_item, 0, 0, 5, 7, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
        // One quad is 6 vertices, so more than 6 means that the image was tiled.
        EXPECT_EQ(Drawn().size() > 6, c.tiles);
    }
    CCameraManager::Clear();
    Archive_SetNewerFormat(savedNewer);
}

TEST_F(QuadEmitterTest, NullItemsAndUnusableIdsDrawNothing)
{
    TexturePageItem orphan = Item(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 77);
    // The cast is needed because a braced list takes its element type from its entries, and a bare
    // nullptr would not agree with &orphan. The orphan is a valid item whose texture id cannot be
    // used.
    for (TexturePageItem* item : {static_cast<TexturePageItem*>(nullptr), &orphan}) {
        EXPECT_FALSE(PageQuad_Draw(item, 0, 0));
        EXPECT_FALSE(PageQuad_DrawExt(item, 0, 0, 0, 0, 1, 1, 0, 0, 1));
        EXPECT_FALSE(PageQuad_DrawPart(item, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 1));
        EXPECT_FALSE(PageQuad_DrawGeneral(item, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1));
        EXPECT_FALSE(PageQuad_DrawPos(item, 0, 0, 1, 0, 1, 1, 0, 1, 0, 1));
        EXPECT_FALSE(PageQuad_DrawTiled(item, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 0, 0, 0, 1));
    }
    for (int id : {-1, 77}) {
        EXPECT_FALSE(TexQuad_Draw(id, 0, 0));
        EXPECT_FALSE(TexQuad_DrawExt(id, 0, 0, 0, 0, 1, 1, 0, 0, 1));
        EXPECT_FALSE(TexQuad_DrawPart(id, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1));
        EXPECT_FALSE(TexQuad_DrawGeneral(id, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1));
        EXPECT_FALSE(TexQuad_DrawTiled(id, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 10, 10, 0, 1));
    }
    EXPECT_TRUE(Drawn().empty());
}

// With corner ids on, a white quad at alpha 1 carries each corner's id in
// the low bits of blue (bit 0) and red (bit 16), found by position whatever
// the emitter's vertex order.
TEST_F(QuadEmitterTest, CornerIdsFollowTheCornerInEveryPageEmitter)
{
    Shader_EnableCornerId(true);
    struct Emitter {
        const char* name;
        std::function<bool()> draw;
    };
    // The lambdas capture by reference and are called within this test, so m_item and m_page are
    // still there when they run.
    const Emitter emitters[] = {
        {"Draw", [&] { return PageQuad_Draw(&m_item, 20, 20); }},
        {"Ext", [&] { return PageQuad_DrawExt(&m_item, 0, 0, 20, 20, 1, 1, 0, 0xFFFFFF, 1); }},
        {"Part", [&] { return PageQuad_DrawPart(&m_item, 3, 5, 8, 8, 20, 20, 1, 1, 0, 0xFFFFFF, 1); }},
        {"General", [&] { return PageQuad_DrawGeneral(&m_item, 3, 5, 8, 8, 20, 20, 1, 1, 0, 0xFFFFFF, 0xFFFFFF,
                                                      0xFFFFFF, 0xFFFFFF, 1); }},
        {"Pos", [&] { return PageQuad_DrawPos(&m_item, 20, 20, 30, 20, 30, 30, 20, 30, 0xFFFFFF, 1); }},
        {"Tiled", [&] { return PageQuad_DrawTiled(&m_item, 0, 0, 20, 20, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1); }},
        {"TexQuad", [&] { return TexQuad_Draw(m_page, 20, 20); }},
    };
    for (const Emitter& e : emitters) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(e.draw());
        const auto v = Drawn();
        ASSERT_GE(v.size(), 6u);
        // The first quad's corners by position.
        const std::vector<QuadVertex> quad(v.begin(), v.begin() + 6);
        const Box b = Bounds(quad);
        for (const QuadVertex& q : quad) {
            // Exact float comparison works because the limits were copied from these very vertices
            // and the quads are unrotated.
            const bool right = q.x == b.right, bottom = q.y == b.bottom;
            // The ids run clockwise from the top left: 0 clears both bits, 1 sets blue's, 2 sets
            // red's and 3, at the bottom left, sets both. White at full alpha makes a cleared bit
            // show, as in 0xFFFEFFFE.
            const uint32_t expected = !right && !bottom ? 0xFFFEFFFEu
                                      : right && !bottom ? 0xFFFEFFFFu
                                      : right && bottom  ? 0xFFFFFFFEu
                                                         : 0xFFFFFFFFu;
            EXPECT_EQ(q.colour, expected) << q.x << "," << q.y;
        }
    }
    // Corner ids off: colours as given.
    Shader_EnableCornerId(false);
    ASSERT_TRUE(PageQuad_Draw(&m_item, 0, 0));
    for (const QuadVertex& q : Drawn()) EXPECT_EQ(q.colour, 0xFFFFFFFFu);
}

// Every page emitter writes one indexed quad: quads of one page extend one
// batch whichever emitter wrote them, and each quad's two triangles meet on
// the emitter's own diagonal (part and tiled quads top-right to bottom-left,
// the others top-left to bottom-right), so gradients and corner ids
// interpolate as they always have.
TEST_F(QuadEmitterTest, PageEmittersShareOneBatchAndKeepTheirDiagonals)
{
    struct Emitter {
        const char* name;
        std::function<bool()> draw;
        bool rising;  // the triangles meet on the top-right to bottom-left diagonal
    };
    const Emitter emitters[] = {
        {"Draw", [&] { return PageQuad_Draw(&m_item, 20, 20); }, false},
        {"Part", [&] { return PageQuad_DrawPart(&m_item, 3, 5, 8, 8, 20, 20, 1, 1, 0, 0xFFFFFF, 1); }, true},
        {"Ext", [&] { return PageQuad_DrawExt(&m_item, 0, 0, 20, 20, 2, 1, 0, 0xFFFFFF, 1); }, false},
        {"Tiled", [&] { return PageQuad_DrawTiled(&m_item, 0, 0, 20, 20, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1); }, true},
        {"General", [&] { return PageQuad_DrawGeneral(&m_item, 3, 5, 8, 8, 20, 20, 1, 1, 0, 0xFFFFFF, 0xFFFFFF,
                                                      0xFFFFFF, 0xFFFFFF, 1); }, false},
    };
    // Nothing is flushed between the emitters, so a change of state or vertex layout by any of
    // them would split the batch.
    for (const Emitter& e : emitters) ASSERT_TRUE(e.draw()) << e.name;
    VertexBatch_Flush();
    // The calls are read directly because Drawn() joins separate draws into one list and would
    // hide how many there were.
    const auto draws = m_device.Draws();
    ASSERT_EQ(draws.size(), 1u) << "one batch for every quad of the page";
    // Four single quads and a row of tiles across the 100-wide cull area.
    EXPECT_GT(draws[0].bytes.size(), (std::size(emitters) + 4) * 6 * sizeof(QuadVertex));
    m_device.ClearCalls();

    for (const Emitter& e : emitters) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(e.draw());
        const auto all = Drawn();
        ASSERT_GE(all.size(), 6u);
        // The first three vertices are one triangle and the next three the other, which the loops
        // below depend on when they look for equal positions.
        const std::vector<QuadVertex> v(all.begin(), all.begin() + 6);
        const Box b = Bounds(v);
        // The corners both triangles of the first quad use.
        std::vector<std::pair<bool, bool>> shared;  // (right, bottom)
        for (int i = 0; i < 3; ++i)
            for (int j = 3; j < 6; ++j)
                if (v[size_t(i)].x == v[size_t(j)].x && v[size_t(i)].y == v[size_t(j)].y)
                    shared.emplace_back(v[size_t(i)].x == b.right, v[size_t(i)].y == b.bottom);
        ASSERT_EQ(shared.size(), 2u);
        // Sorting makes the result independent of vertex order. False sorts before true, so the
        // expected pairs are written in that order too: bottom left (false, true) comes before top
        // right (true, false).
        std::sort(shared.begin(), shared.end());
        const std::vector<std::pair<bool, bool>> want =
            e.rising ? std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}
                     : std::vector<std::pair<bool, bool>>{{false, false}, {true, true}};
        EXPECT_EQ(shared, want);
    }
}

} // namespace

}  // namespace QuadEmitter_test
