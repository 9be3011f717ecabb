#include <cstring>
#include <map>

#include "Graphics/Display_State.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Mat4.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Sprite/Sprite_VectorDraw.h"
#include "Sprite/VectorTestUtil.h"

namespace Sprite_VectorDraw_test {

using namespace archive;

namespace {

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u = 0, v = 0;
};

// One device draw: its vertices and the device render states in force.
struct Drawn {
    uint32_t stride = 0;
    std::vector<Vertex> vertices;
    std::map<uint32_t, uint32_t> states;
    uint32_t State(uint32_t s) const
    {
        auto it = states.find(s);
        return it == states.end() ? 0 : it->second;
    }
};

// Device render-state numbers.
constexpr uint32_t kZWrite = 14, kStencil = 52, kStencilPass = 55, kStencilFunc = 56, kStencilRef = 57,
                   kColourWrite = 168;
constexpr uint32_t kKeep = 1, kIncrement = 7, kDecrement = 8, kEqual = 3, kAlways = 8;

// Device colour of a solid rgba colour word drawn in white at alpha 1:
// each channel c becomes (c * 255 >> 8) * 256 >> 8.
uint32_t Solid(uint32_t rgba, bool clear = false)
{
    const uint32_t r = rgba & 0xFF, g = rgba >> 8 & 0xFF, b = rgba >> 16 & 0xFF, a = clear ? 0 : rgba >> 24;
    auto f = [](uint32_t c) { return (c * 255 >> 8) * 256 >> 8; };
    return f(a) << 24 | f(r) << 16 | f(g) << 8 | f(b);
}

} // namespace

class CVectorDrawTest : public CVectorTest {
protected:
    void SetUp() override
    {
        CVectorTest::SetUp();
        Draw_EnableVectorAntialias(false);
        Draw_SetVectorAntialiasLevel(1.0);
        Draw_SetDepth(0);
        // A 100 x 100 view: one unit is one pixel.
        Screen_SetViewport(0, 0, 100, 100);
        // ... and the cull rectangle covers it.
        DisplayState& display = Display_MutableState();
        display.boundsLeft = display.boundsTop = 0;
        display.boundsRight = display.boundsBottom = 100;
        Graphics_MarkTransformsDirty();
        float identity[16], ortho[16];
        Mat4_Identity(identity);
        Mat4_BuildOrtho(ortho, 100, 100, 1, 32000);
        Transform_SetMatrix(Transform_World, identity);
        Transform_SetMatrix(Transform_View, identity);
        Transform_SetMatrix(Transform_Projection, ortho);
        m_device.ClearCalls();
        // Every state once, so the draws see what is in force.
        CGpuState::InvalidateAll();
    }
    void TearDown() override
    {
        Draw_EnableVectorAntialias(false);
        Transform_ResetAll();
        CVectorTest::TearDown();
    }

    std::vector<Drawn> Draws()
    {
        VertexBatch_Flush();
        std::vector<Drawn> out;
        std::map<uint32_t, uint32_t>& states = m_states;
        for (const GpuCall& c : m_device.Calls()) {
            if (c.op == "SetRenderState") states[uint32_t(c.args[0])] = uint32_t(c.args[1]);
            if (c.op != "DrawPrimitive" && c.op != "DrawPrimitiveUp") continue;
            Drawn d;
            d.states = states;
            const size_t count = size_t(c.args.back()) * 3;
            d.stride = count ? uint32_t(c.bytes.size() / count) : 0;
            for (size_t i = 0; i < count; ++i) {
                Vertex v{};
                std::memcpy(&v, c.bytes.data() + i * d.stride, d.stride == 24 ? 24 : 16);
                d.vertices.push_back(v);
            }
            out.push_back(d);
        }
        m_device.ClearCalls();
        return out;
    }
    std::map<uint32_t, uint32_t> m_states;
    size_t VertexCount()
    {
        size_t n = 0;
        for (const Drawn& d : Draws()) n += d.vertices.size();
        return n;
    }
};

TEST_F(CVectorDrawTest, FrameMinusOneDrawsTheLastFrame)
{
    VecBlock b = OneShape(VecSquare(0, 0, 200, false), 0xFF0000FF);
    VecItem green = b.items[0];
    green.id = 2;
    green.subshapes[0].fills[0].rgba = 0xFF00FF00;
    b.items.push_back(green);
    VecObject second;
    second.item = 1;
    b.frames.push_back({second});
    ASSERT_TRUE(Read(b));
    for (int32_t frame : {-1, 1, 3}) {
        Sprite().DrawVector(frame, 0, 0, 10, 20, 1, 1, 0, 0xFFFFFF, 1);
        const std::vector<Drawn> d = Draws();
        ASSERT_EQ(d.size(), 1u) << frame;
        EXPECT_EQ(d[0].vertices[0].colour, Solid(0xFF00FF00)) << frame;
    }
    Sprite().DrawExt(-2, 10, 20, 1, 1, 0, 0xFFFFFF, 1);  // through the sprite's own drawing
    const std::vector<Drawn> d = Draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].vertices[0].colour, Solid(0xFF0000FF));
    // Twips to pixels, placed at (10, 20): the square's far corner.
    EXPECT_FLOAT_EQ(d[0].vertices[1].x, 20.0f);
    EXPECT_FLOAT_EQ(d[0].vertices[2].y, 30.0f);
}

TEST_F(CVectorDrawTest, FringeFollowsTheFlagAndLiesOnePixelOut)
{
    ASSERT_TRUE(Read(OneShape(VecSquare(0, 0, 200, true))));
    Sprite().DrawVector(0, 0, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(VertexCount(), 6u);  // the flag starts off: fill only

    Draw_EnableVectorAntialias(true);
    Sprite().DrawVector(0, 0, 0, 10, 10, 2, 2, 0, 0xFFFFFF, 1);
    std::vector<Drawn> d = Draws();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].vertices.size(), 4u * 6u + 6u);
    // First fringe edge (0, 1): inner 0, inner 1, fringe 0 ...
    const Vertex& inner = d[0].vertices[0];
    const Vertex& outer = d[0].vertices[2];
    EXPECT_EQ(inner.colour, Solid(0xFF0000FF));
    EXPECT_EQ(outer.colour, Solid(0xFF0000FF, true));  // transparent
    // One pixel outward whatever the scale: offset (-1, -1) at scale 2.
    EXPECT_NEAR(outer.x, inner.x - 1.0f, 1e-3);
    EXPECT_NEAR(outer.y, inner.y - 1.0f, 1e-3);

    // A level of 0 gives a fringe of no width.
    Draw_SetVectorAntialiasLevel(0);
    Sprite().DrawVector(0, 0, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    d = Draws();
    ASSERT_EQ(d[0].vertices.size(), 30u);
    EXPECT_FLOAT_EQ(d[0].vertices[2].x, d[0].vertices[0].x);
}

TEST_F(CVectorDrawTest, MasksWriteOnlyTheStencilAndComeOffPastTheirClipDepth)
{
    VecBlock b = OneShape(VecSquare(0, 0, 200, true));
    VecObject mask, clipped, above;
    mask.depth = 1;
    mask.clipDepth = 2;
    clipped.depth = 2;
    above.depth = 3;
    b.frames[0] = {mask, clipped, above};
    ASSERT_TRUE(Read(b));
    Draw_EnableVectorAntialias(true);
    const uint32_t colourWrites = CGpuState::GetRenderState(GpuRS_ColourWrite);
    Sprite().DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<Drawn> d = Draws();
    ASSERT_EQ(d.size(), 4u);

    // The mask: no fringe, no colour or depth, increments the stencil.
    EXPECT_EQ(d[0].vertices.size(), 6u);
    EXPECT_EQ(d[0].State(kColourWrite), 0u);
    EXPECT_EQ(d[0].State(kZWrite), 0u);
    EXPECT_EQ(d[0].State(kStencil), 1u);
    EXPECT_EQ(d[0].State(kStencilFunc), kAlways);
    EXPECT_EQ(d[0].State(kStencilPass), kIncrement);

    // Inside the clip depth: drawn where the stencil equals one mask.
    EXPECT_EQ(d[1].vertices.size(), 30u);
    EXPECT_NE(d[1].State(kColourWrite), 0u);
    EXPECT_EQ(d[1].State(kStencil), 1u);
    EXPECT_EQ(d[1].State(kStencilFunc), kEqual);
    EXPECT_EQ(d[1].State(kStencilRef), 1u);
    EXPECT_EQ(d[1].State(kStencilPass), kKeep);

    // Past it: the mask is drawn again to decrement, then the object draws
    // with the stencil test off.
    EXPECT_EQ(d[2].vertices.size(), 6u);
    EXPECT_EQ(d[2].State(kColourWrite), 0u);
    EXPECT_EQ(d[2].State(kStencilPass), kDecrement);
    EXPECT_EQ(d[3].vertices.size(), 30u);
    EXPECT_EQ(d[3].State(kStencil), 0u);

    // Everything comes back.
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_ColourWrite), colourWrites);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Stencil), 0u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_StencilFunc), 8u);
}

TEST_F(CVectorDrawTest, TexturedFills)
{
    VecBlock b;
    VecItem bitmap = VecBitmap(5, 6, 2, 2);
    bitmap.blocks[0].assign(16, 0xFF);
    VecItem shape;
    shape.id = 1;
    VecFill early = VecBitmapFill(5, 1), late = VecBitmapFill(6);
    VecFill gradient;
    gradient.type = 2;
    gradient.stops = {{0, 0xFF0000FF}, {255, 0xFFFF0000}};
    VecMesh first = VecSquare(0, 0, 20, false), second = first, third = first;
    second.fill = 1;
    third.fill = 2;
    third.fillVertices[1] = {16384, 0};
    shape.subshapes.push_back({{early, late, gradient}, {}, {first, second, third}});
    b.items = {bitmap, shape, VecBitmap(6, 6, 1, 1)};
    b.items[2].blocks[0] = {1, 2, 3, 4};
    VecObject o;
    o.item = 1;
    b.frames.push_back({o});
    ASSERT_TRUE(Read(b));
    Sprite().DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<Drawn> d = Draws();
    // The bitmap named after the shape draws nothing: two draws, not three.
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(d[0].stride, 24u);
    // Bitmap pixels: shape point (20, 20) over a 2 x 2 texture.
    EXPECT_FLOAT_EQ(d[0].vertices[2].u, 10.0f);
    EXPECT_FLOAT_EQ(d[0].vertices[2].v, 10.0f);
    // Gradient square -16384..16384 onto 0..1.
    EXPECT_FLOAT_EQ(d[1].vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(d[1].vertices[1].u, 1.0f);
    EXPECT_EQ(d[1].vertices[0].colour, 0xFFFFFFFFu);  // multiplier 256 x draw colour 255 >> 8
}

TEST_F(CVectorDrawTest, OversizedMeshIsSkippedWithAMessage)
{
    VecMesh big = VecSquare(0, 0, 20, false);
    big.fillVertices.resize(65537, {0, 0});
    VecBlock b = OneShape(big);
    b.items[0].subshapes[0].meshes.push_back(VecSquare(0, 0, 20, false));
    ASSERT_TRUE(Read(b));
    Sprite().DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(VertexCount(), 6u);
    EXPECT_EQ(m_console.text, VectorDraw_TooManyVerts);
}

TEST_F(CVectorDrawTest, DrawShapeMasksPersistAcrossCallsUpToTheStackCapacity)
{
    ASSERT_TRUE(Read(OneShape(VecSquare(0, 0, 200, false))));
    const uint32_t colourWrites = CGpuState::GetRenderState(GpuRS_ColourWrite);
    Sprite().DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
    Sprite().DrawShape(1, 1, 5, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
    Sprite().DrawShape(1, 2, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
    std::vector<Drawn> d = Draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].State(kStencilPass), kIncrement);
    EXPECT_EQ(d[0].State(kColourWrite), 0u);
    EXPECT_EQ(d[1].State(kStencilFunc), kEqual);
    EXPECT_EQ(d[1].State(kStencilRef), 1u);
    EXPECT_EQ(Sprite_ShapeMaskCount(), 1);
    // A sequence not yet ended keeps the stencil test on.
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Stencil), 1u);

    // More masks than the stack holds: the extra ones draw nothing.
    for (int i = 0; i < VectorShape_MaskCapacity + 5; ++i)
        Sprite().DrawShape(1, 1, 5, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
    EXPECT_EQ(Sprite_ShapeMaskCount(), VectorShape_MaskCapacity);
    EXPECT_EQ(Draws().size(), size_t(VectorShape_MaskCapacity - 1));

    // Ending the sequence takes every mask off and restores the states.
    Sprite().DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
    d = Draws();
    ASSERT_EQ(d.size(), 1u);  // one state set-up, one batch of masks
    EXPECT_EQ(d[0].vertices.size(), 6u * VectorShape_MaskCapacity);
    EXPECT_EQ(d[0].State(kStencilPass), kDecrement);
    EXPECT_EQ(Sprite_ShapeMaskCount(), 0);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Stencil), 0u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_ColourWrite), colourWrites);

    // An id that names no shape draws nothing.
    Sprite().DrawShape(42, 1, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
    EXPECT_EQ(VertexCount(), 0u);
}

TEST_F(CVectorDrawTest, CollisionShapeTestsFillTriangles)
{
    VecBlock b = OneShape(VecSquare(0, 0, 200, false));  // 10 x 10 pixels
    b.items.push_back(VecBitmap(2, 6, 1, 1));
    b.items.back().blocks[0] = {1, 2, 3, 4};
    ASSERT_TRUE(Read(b));
    const struct {
        int32_t id;
        float x, y, angle, xs, ys, px, py;
        bool hit;
    } cases[] = {
        {1, 0, 0, 0, 1, 1, 5, 5, true},
        {1, 0, 0, 0, 1, 1, 15, 5, false},
        {1, 0, 0, 0, 2, 1, 15, 5, true},     // scaled
        {1, 100, 100, 0, 1, 1, 105, 105, true},
        {1, 0, 0, 90, 1, 1, 5, 5, false},    // turned up and out of the point
        {1, 0, 0, 90, 1, 1, 5, -5, true},
        {2, 0, 0, 0, 1, 1, 0, 0, false},     // a bitmap, not a shape
        {9, 0, 0, 0, 1, 1, 5, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sprite().VectorShapeContains(c.id, c.x, c.y, c.angle, c.xs, c.ys, c.px, c.py), c.hit)
            << c.id << " " << c.angle << " " << c.px << "," << c.py;
}

// From version 8 gradients and bitmaps may live on the sprite's texture
// pages: the coordinates land inside the page entry, and an entry without
// a texture ends its subshape.
TEST_F(CVectorDrawTest, PageEntryFillsMapIntoTheirEntry)
{
    const int page = TextureList_CreateFromPixels(64, 64, std::vector<uint32_t>(64 * 64, ~0u).data(), 64 * 64 * 4);
    TexturePageItem entries[2] = {};
    entries[0].Set(TexturePageItem::X, 16);
    entries[0].Set(TexturePageItem::Y, 8);
    entries[0].Set(TexturePageItem::Width, 16);
    entries[0].Set(TexturePageItem::Height, 8);
    entries[0].Set(TexturePageItem::TextureId, int16_t(page));
    entries[1] = entries[0];
    entries[1].Set(TexturePageItem::TextureId, 999);  // no such texture

    VecBlock b;
    b.version = 8;
    VecItem bitmap = VecBitmap(5, 6, 8, 4);
    bitmap.entry = 0;
    VecItem broken = VecBitmap(6, 6, 8, 4);
    broken.entry = 1;
    VecItem shape;
    shape.id = 1;
    VecFill gradient;
    gradient.type = 2;
    gradient.entry = 0;
    gradient.stops = {{0, 0xFF0000FF}};
    VecMesh g = VecSquare(0, 0, 20, false), bm = g;
    g.fillVertices[1] = {16384, 0};
    bm.fill = 1;
    bm.fillVertices[2] = {4, 2};
    VecMesh dead = g, after = g;
    dead.fill = 2;  // the bitmap on the entry without a texture
    shape.subshapes.push_back({{gradient, VecBitmapFill(5), VecBitmapFill(6)}, {}, {g, bm}});
    shape.subshapes.push_back({{gradient, VecBitmapFill(5), VecBitmapFill(6)}, {}, {dead, after}});
    b.items = {bitmap, broken, shape};
    VecObject o;
    o.item = 2;
    b.frames.push_back({o});
    ASSERT_TRUE(Read(b));
    auto** list = static_cast<TexturePageItem**>(MM_Alloc(2 * sizeof(TexturePageItem*), true));
    list[0] = &entries[0];
    list[1] = &entries[1];
    Sprite().m_frameEntries = list;
    Sprite().m_frameEntryCount = 2;

    Sprite().DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<Drawn> d = Draws();
    // Gradient: u 1 of the square lands on the entry's last column, x 16 +
    // 15 of 64; v 0.5 half way down its 7 rows from 8.
    ASSERT_GE(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0].vertices[1].u, 31.0f / 64.0f);
    EXPECT_FLOAT_EQ(d[0].vertices[1].v, 11.5f / 64.0f);
    // Bitmap of 8 x 4 on a 16 x 8 entry: point (4, 2) is (16 + 8, 8 + 4).
    size_t n = 0;
    for (const Drawn& x : d) n += x.vertices.size();
    EXPECT_EQ(n, 12u);  // the second subshape draws nothing: its first fill ends it
    const Vertex& corner = d.back().vertices[2];
    EXPECT_FLOAT_EQ(corner.u, 24.0f / 64.0f);
    EXPECT_FLOAT_EQ(corner.v, 12.0f / 64.0f);
    Sprite().m_frameEntries = nullptr;
    Sprite().m_frameEntryCount = 0;
    MemoryManager_Free(list);
}

// Colour transforms hold any 32-bit values: the channels clamp to 0..255.
TEST_F(CVectorDrawTest, ExtremeColourTransformsClamp)
{
    VecBlock b = OneShape(VecSquare(0, 0, 20, false), 0xFFFFFFFF);
    VecObject& o = b.frames[0][0];
    const int32_t big = 2147483647;
    const int32_t multiply[4] = {big, big, 0, big};  // red, green, blue, alpha
    const int32_t add[4] = {0, 0, 0, -big - 1};
    for (int i = 0; i < 4; ++i) {
        o.multiply[i] = multiply[i];
        o.add[i] = add[i];
    }
    ASSERT_TRUE(Read(b));
    Sprite().DrawVector(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<Drawn> d = Draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].vertices[0].colour, 0x00FFFF00u);
}

}  // namespace Sprite_VectorDraw_test
