// The 3D primitive builder and shapes as the device receives them: long
// strips, lists and fans split without a seam, texture coordinates on page
// items, colour rules, and the shapes' step limits and repeat restore.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/Shape3D.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"

namespace Primitive3D_test {

namespace {

// One recorded draw call: the primitive type number comes from the call's first argument, and the
// raw vertex bytes are turned back into structs.
struct Draw3D {
    int type = 0;
    std::vector<Vertex3D> vertices;
};

// The draw colour and the primitive being built are reached through free functions and outlast a
// single test, so the fixture resets both before and after each one.
class Primitive3DTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        Draw_ResetColour();
        Primitive_Reset();
    }
    void TearDown() override
    {
        Primitive_Reset();
        Draw_ResetColour();
        // Textures added by a test are released here, before the base fixture is torn down; the
        // tests do not delete them themselves.
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
    // Every draw since the last call, decoded as 36-byte vertices.
    std::vector<Draw3D> Drawn()
    {
        // Submitted vertices can still be waiting in the batch, so it has to be flushed before the
        // recorded calls are read, or the last primitives would be missed.
        VertexBatch_Flush();
        std::vector<Draw3D> out;
        for (const GpuCall& c : m_device.Draws()) {
            Draw3D d;
            d.type = int(c.args[0]);
            // The division must come before the copy: it sizes the vector in whole vertices, and
            // the copy length is taken from that size, so it can't run past either buffer.
            d.vertices.resize(c.bytes.size() / sizeof(Vertex3D));
            std::memcpy(d.vertices.data(), c.bytes.data(), d.vertices.size() * sizeof(Vertex3D));
            out.push_back(d);
        }
        // Without this the next call would return these draws again, and tests that call Drawn()
        // several times would count them twice.
        m_device.ClearCalls();
        return out;
    }
    // A primitive of n vertices whose x is their number.
    static void Build(int type, int n)
    {
        // Passing -1 as the texture builds an untextured primitive. Numbering the vertices through
        // x lets a test tell from the drawn data which vertices were kept, repeated or lost.
        Primitive_Begin(type, -1);
        for (int i = 0; i < n; ++i) Primitive_Vertex(float(i), 0, 0);
        Primitive_Submit();
    }
};

using Triangle = std::tuple<int, int, int>;

// The triangles of a strip as the device turns them: odd ones reversed, so
// all face the same way; written as vertex numbers.
std::vector<Triangle> StripTriangles(const std::vector<Vertex3D>& v)
{
    std::vector<Triangle> out;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge unsigned number for
    // fewer than two vertices; short strips simply give no triangles.
    for (size_t i = 0; i + 2 < v.size(); ++i) {
        const int a = int(v[i].x), b = int(v[i + 1].x), c = int(v[i + 2].x);
        // Vertices 0, 1, 2, 3 give (0, 1, 2) and then (3, 2, 1). The parity starts afresh with
        // each draw, so a part that began at an odd vertex of the long strip would come out
        // reversed here.
        out.push_back(i % 2 == 0 ? Triangle{a, b, c} : Triangle{c, b, a});
    }
    return out;
}

TEST_F(Primitive3DTest, LongStripsListsAndFansSplitWithoutASeam)
{
    // Type 5 is a strip. Neighbouring parts must share two vertices: without them, the triangles
    // that span the cut would be missing from the joined list.
    Build(5, 2500);
    std::vector<Draw3D> strips = Drawn();
    ASSERT_EQ(strips.size(), 3u);
    std::vector<Triangle> joined;
    for (const Draw3D& d : strips) {
        EXPECT_EQ(d.type, 5);
        for (const Triangle& t : StripTriangles(d.vertices)) joined.push_back(t);
    }
    // The reference is one unsplit strip of 2500 vertices, which has 2498 triangles. Comparing in
    // order catches a missing, repeated or reversed triangle alike.
    std::vector<Vertex3D> whole(2500);
    for (int i = 0; i < 2500; ++i) whole[size_t(i)].x = float(i);
    EXPECT_EQ(joined, StripTriangles(whole)) << "every triangle once, each turning as in one long strip";

    // Lists join again in the batch: the parts show in what is left over.
    Primitive_Begin(4, -1);
    // Each part of 999 vertices is 333 whole triangles, so no triangle is cut in two, and 3000 - 3
    // * 999 leaves the 3 that are still waiting before the submit.
    for (int i = 0; i < 3000; ++i) Primitive_Vertex(float(i), 0, 0);
    EXPECT_EQ(Primitive_Count(), 3) << "three parts of 999 went out, 3 wait";
    Primitive_Submit();
    std::vector<float> xs;
    for (const Draw3D& d : Drawn())
        for (const Vertex3D& v : d.vertices) xs.push_back(v.x);
    ASSERT_EQ(xs.size(), 3000u);
    for (size_t i = 0; i < xs.size(); ++i) ASSERT_EQ(xs[i], float(i));

    // Type 6 is a fan. Each part needs vertex 0 again as its centre and must start on the last
    // outer vertex of the part before, or the triangle between the two would be lost.
    Build(6, 1500);
    std::set<int> outer;
    for (const Draw3D& d : Drawn()) {
        ASSERT_GE(d.vertices.size(), 3u);
        EXPECT_EQ(d.vertices[0].x, 0.0f) << "the centre leads every part";
        for (size_t i = 1; i + 1 < d.vertices.size(); ++i) {
            EXPECT_EQ(d.vertices[i + 1].x, d.vertices[i].x + 1);
            outer.insert(int(d.vertices[i].x));
        }
    }
    EXPECT_EQ(outer.size(), 1498u) << "triangles (0, k, k + 1) for k = 1..1498, none missing";
}

TEST_F(Primitive3DTest, UnknownTypeCollectsNothingAndDrawsNothing)
{
    // The count far exceeds what one part holds, so this also shows that the splitting path sends
    // nothing for a type it doesn't know.
    Build(9, 5000);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_LE(Primitive_Count(), 1);
    Build(0, 10);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(Primitive3DTest, SubmittingTwiceDrawsTwiceAndShortPrimitivesDrawNothing)
{
    // Submitting keeps the collected vertices, so the second submit draws the same triangle again.
    // Of the 4 vertices each submit sends 3, which makes 6; sending the fourth would push later
    // triangles in the batch out of step.
    Primitive_Begin(4, -1);
    for (int i = 0; i < 4; ++i) Primitive_Vertex(float(i), 0, 0);
    Primitive_Submit();
    Primitive_Submit();
    const std::vector<Draw3D> d = Drawn();
    size_t total = 0;
    for (const Draw3D& x : d) total += x.vertices.size();
    EXPECT_EQ(total, 6u) << "two whole triangles; the spare vertex never shifts the batch";
    // A strip needs three vertices for its first triangle, so two draw nothing.
    Build(5, 2);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(Primitive3DTest, ColoursAndNormalsOfEachVertexForm)
{
    Draw_SetColour(0xFFFFFF);
    Draw_SetAlpha(1.0f);
    // Type 1 draws each vertex by itself, so the four vertex forms come back one to one and in the
    // order they were added.
    Primitive_Begin(1, -1);
    Primitive_Vertex(1, 2, 3);
    Primitive_VertexColour(0, 0, 0, 0x000000, 1.0f);
    Primitive_VertexNormalColour(0, 0, 0, 0, 0, -1, 0x0000FF, 0.5f);
    Primitive_VertexNormal(0, 0, 0, 0.5f, 0.25f, 1);
    Primitive_Submit();
    const std::vector<Draw3D> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].vertices.size(), 4u);
    const std::vector<Vertex3D>& v = d[0].vertices;
    EXPECT_EQ(v[0].colour, 0xFFFFFFFEu) << "the draw colour with its lowest bit cleared";
    EXPECT_EQ(v[0].z, 3.0f);
    EXPECT_EQ(v[1].colour, 0xFF010000u) << "an own colour has the engine colour's bit 0 set: red 1";
    // Engine colours hold red in the low byte and the vertex holds it in bits 16 to 23, so
    // 0x0000FF becomes 0xFF0000. Alpha 0.5 * 255 = 127.5 is cut to 127, or 0x7F.
    EXPECT_EQ(v[2].colour, 0x7FFF0000u);
    EXPECT_EQ(v[2].nz, -1.0f);
    EXPECT_EQ(v[3].nx, 0.5f);
    EXPECT_EQ(v[3].ny, 0.25f);
}

TEST_F(Primitive3DTest, PageItemMapsTextureCoordinatesOntoItsPage)
{
    auto* page = new PlatformTexture;
    page->width = 64;
    page->height = 32;
    const int id = TextureList_Add(page, 64, 32);
    TexturePageItem item{};
    item.Set(TexturePageItem::X, 16);
    item.Set(TexturePageItem::Y, 8);
    item.Set(TexturePageItem::CropWidth, 32);
    item.Set(TexturePageItem::CropHeight, 16);
    item.Set(TexturePageItem::TextureId, int16_t(id));
    // The builder takes an item's address as a plain number and recognises it through this
    // registration. The item lives on the stack, so it must be unregistered before the test
    // returns.
    TexturePageItem_RegisterRuntime(&item);
    Primitive_Begin(1, reinterpret_cast<intptr_t>(&item));
    Primitive_VertexTexture(0, 0, 0, 1, 1);
    Primitive_VertexNormalTextureColour(0, 0, 0, 0, 0, 1, 0, 0, 0xFFFFFF, 1);
    Primitive_Submit();
    // The draws have not been read yet, but the coordinates were already mapped while the item was
    // registered, so v[0] and v[1] still show page positions.
    TexturePageItem_UnregisterRuntime(&item);
    // An id draws with its coordinates as they are; a value that is neither
    // an id nor a known item draws untextured and unmapped.
    for (intptr_t texture : {intptr_t(id), intptr_t(0x7FFF0000)}) {
        Primitive_Begin(1, texture);
        Primitive_VertexTexture(0, 0, 0, 0.5f, 0.25f);
        Primitive_Submit();
    }
    std::vector<Vertex3D> v;
    for (const Draw3D& d : Drawn()) v.insert(v.end(), d.vertices.begin(), d.vertices.end());
    ASSERT_EQ(v.size(), 4u);
    // The item's rectangle starts at (16, 8) and is 32 x 16 on a 64 x 32 page, so (1, 1) maps to
    // (0.75, 0.75) and (0, 0) to (0.25, 0.25).
    EXPECT_FLOAT_EQ(v[0].u, (16.0f + 32.0f) / 64.0f);
    EXPECT_FLOAT_EQ(v[0].v, (8.0f + 16.0f) / 32.0f);
    EXPECT_FLOAT_EQ(v[1].u, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[1].v, 8.0f / 32.0f);
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, 0.5f);
        EXPECT_FLOAT_EQ(v[i].v, 0.25f);
    }
}

TEST_F(Primitive3DTest, CurvedShapesClampTheirSteps)
{
    const Shape3DBox box{0, 0, 0, 10, 10, 10, -1, 1, 1};
    struct Case {
        int steps;
        size_t sideVertices;
    } cases[] = {{200, 2 * 129}, {1, 2 * 4}, {24, 2 * 25}};
    // Steps are held between 3 and 128, so 200 gives 128 and 1 gives 3. The side is a strip with
    // two vertices per step and a closing pair: 24 steps make 2 * 25 = 50.
    for (const Case& c : cases) {
        Shape_Cylinder(box, false, c.steps);
        const std::vector<Draw3D> open = Drawn();
        ASSERT_EQ(open.size(), 1u) << c.steps;
        EXPECT_EQ(open[0].type, 5);
        EXPECT_EQ(open[0].vertices.size(), c.sideVertices) << c.steps;
        Shape_Cylinder(box, true, c.steps);
        const std::vector<Draw3D> closed = Drawn();
        ASSERT_EQ(closed.size(), 3u) << "top cap, side, bottom cap";
        // A cap has its centre plus one rim vertex per step and a closing one: for 24 steps that
        // is 50 / 2 + 1 = 26.
        EXPECT_EQ(closed[0].vertices.size(), c.sideVertices / 2 + 1);
        EXPECT_EQ(closed[0].vertices[0].nz, 1.0f);
        EXPECT_EQ(closed[2].vertices[0].z, 0.0f);
        EXPECT_EQ(closed[2].vertices[0].nz, -1.0f);
    }
    // Here 24 steps give 12 bands from pole to pole, each drawn as its own strip. The lower pole
    // is compared with a tolerance because its height needn't come out as an exact 0.
    Shape_Ellipsoid(box, 24);
    const std::vector<Draw3D> bands = Drawn();
    ASSERT_EQ(bands.size(), 12u);
    EXPECT_FLOAT_EQ(bands[0].vertices[0].z, 10.0f) << "the first band starts at the top pole";
    EXPECT_NEAR(bands[11].vertices[1].z, 0.0f, 1e-4);
}

TEST_F(Primitive3DTest, BlockFacesAndRepeatRestoredAroundEveryShape)
{
    CGpuState::SetRepeatAllSamplers(false);
    VertexBatch_Flush();
    const Shape3DBox block{0, 0, 0, 2, 4, 8, -1, 3, 5};
    Shape_Block(block);
    const std::vector<Draw3D> d = Drawn();
    ASSERT_EQ(d.size(), 1u);
    // Six faces of two triangles make 36 vertices. The box's last two numbers, 3 and 5, are the
    // texture repeats and appear as the far u and v.
    ASSERT_EQ(d[0].vertices.size(), 36u);
    EXPECT_EQ(d[0].type, 4);
    EXPECT_EQ(d[0].vertices[2].u, 3.0f);
    EXPECT_EQ(d[0].vertices[2].v, 5.0f);
    EXPECT_EQ(d[0].vertices[35].nx, -1.0f);
    EXPECT_FALSE(TextureRepeat_GetCached());

    // Both starting values are tried, since a shape that merely switched repeat off afterwards
    // would pass with false alone. The restore must also happen when the shape has nothing to
    // draw.
    for (bool before : {false, true}) {
        CGpuState::SetRepeatAllSamplers(before);
        VertexBatch_Flush();
        // A wall and a floor of no length draw nothing.
        Shape_Wall(Shape3DBox{5, 5, 0, 5, 5, 10, -1, 1, 1});
        Shape_Floor(Shape3DBox{5, 0, 5, 5, 10, 5, -1, 1, 1});
        EXPECT_TRUE(Drawn().empty());
        EXPECT_EQ(TextureRepeat_GetCached(), before);
        // Reading sampler 7 checks that the setting reached beyond the first one; address mode 0
        // goes with repeat on and 1 with repeat off.
        EXPECT_EQ(CGpuState::GetSamplerState(7, GpuSS_AddressU), before ? 0u : 1u);
    }
    Shape_Wall(Shape3DBox{0, 0, 0, 10, 0, 10, -1, 1, 1});
    const std::vector<Draw3D> wall = Drawn();
    ASSERT_EQ(wall.size(), 1u);
    EXPECT_EQ(wall[0].vertices.size(), 4u);
    EXPECT_EQ(wall[0].vertices[0].ny, -1.0f);
}

} // namespace

}  // namespace Primitive3D_test
