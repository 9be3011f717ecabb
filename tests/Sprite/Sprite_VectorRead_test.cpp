/*
 * Checks how a sprite's binary vector block becomes items, fills, meshes, a timeline, bounds and
 * masks. Tests fill in a VecBlock, hand it to the fixture's Read and compare what Sprite() then
 * holds; the truncation test passes raw bytes to ReadVectorShapes, and another goes through a
 * sprite table record. The gradient test needs no block and calls the colour and texture functions
 * directly. A refused block leaves Vector() null, while a bitmap that cannot be decoded stays in
 * the block with texture -1. Display objects name items by position, whereas bitmap fills and
 * FindVectorItem go by id.
 */
#include <array>
#include <functional>
#include <iterator>
#include <limits>

#include "Sprite/VectorTestUtil.h"
#include "Sprite/SpriteTestUtil.h"
#include "archive/ArchiveImages.h"

#include <zlib.h>

namespace Sprite_VectorRead_test {

using namespace archive;

namespace {

// The item argument is a position in the block, not an id. Vector() must not be null and the item
// must have a subshape with a mesh, so call this only after a Read that succeeded.
const VectorMesh& FirstMesh(const CSprite& s, size_t item = 0)
{
    return s.Vector()->items[item].subshapes[0].meshes[0];
}

} // namespace

TEST_F(CVectorTest, ReadsItemsTimelineSizeAndMasks)
{
    VecBlock b = OneShape(VecSquare(0, 0, 200, true));
    // The low byte is red: 0x80402010 holds r 0x10, g 0x20, b 0x40, a 0x80, which reads back as
    // 0x80102040.
    b.items[0].subshapes[0].lines = {0x80402010};
    // The 9 is the id: FindVectorItem(9) finds this item below. An unknown kind keeps its slot, so
    // the positions of later items do not shift.
    b.items.push_back(VecOtherItem(7, 9));  // unknown kinds become empty items
    // Bounds run left, right, top, bottom in twips, 20 to a pixel: -20, 200, 0, 100 become -1, 10,
    // 0, 5.
    b.bounds[0] = -20;
    b.bounds[1] = 200;
    b.bounds[2] = 0;
    b.bounds[3] = 100;
    b.frames.push_back({VecObject{.item = 1, .depth = 3}, VecObject{.item = 0, .depth = 4}});
    // The mask size wins over the bounds: the sprite comes out 4 x 2 although its bounds reach
    // from -1 to 10 pixels.
    b.maskWidth = 4;
    b.maskHeight = 2;
    // Each run byte has the pixel value in its top bit and the length less one in the other seven:
    // 0x83 is 3 + 1 solid pixels, 0x03 is 3 + 1 empty ones.
    b.masks = {{0x83, 0x03}};  // four solid, then four empty
    ASSERT_TRUE(Read(b));
    const VectorData* v = Sprite().Vector();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->version, 6u);
    ASSERT_EQ(v->items.size(), 2u);
    EXPECT_EQ(v->items[1].kind, VectorItem_Empty);
    EXPECT_EQ(v->items[0].subshapes[0].fills[0].colour, 0xFFFF0000u);  // bytes r, g, b, a to 0xAARRGGBB
    EXPECT_EQ(v->items[0].subshapes[0].lineColours[0], 0x80102040u);
    // Four outline edges of two vertex indices each.
    EXPECT_EQ(FirstMesh(Sprite()).fillFringeEdges.size(), 8u);
    EXPECT_EQ(Sprite().m_kind, SpriteKind_Vector);
    EXPECT_EQ(Sprite().m_frameCount, 2);
    EXPECT_EQ(v->timeline.frames[1].objects[1].depth, 4);
    EXPECT_FLOAT_EQ(v->timeline.bounds[1], 10.0f);  // twips to pixels
    EXPECT_EQ(Sprite().m_bboxLeft, -1);
    EXPECT_EQ(Sprite().m_bboxBottom, 5);
    EXPECT_EQ(Sprite().m_width, 4);
    EXPECT_EQ(Sprite().m_height, 2);
    const CollisionMask* mask = Sprite().MaskForFrame(0);
    ASSERT_NE(mask, nullptr);
    // The runs are unpacked to one byte per pixel, row after row.
    EXPECT_EQ(std::vector<uint8_t>(mask->data, mask->data + 8), (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Sprite().FindVectorItem(9), &v->items[1]);
    EXPECT_EQ(Sprite().FindVectorItem(5), nullptr);
}

TEST_F(CVectorTest, BlockWithoutVersionWordReadsAsVersionFourWithoutFringe)
{
    // The writer leaves out the fringe counts and arrays for version 4; a
    // second shape after the first shows the mesh was read to its end.
    VecBlock b = OneShape(VecSquare(0, 0, 100, true), 0xFF0000FF, 0);
    VecItem second = b.items[0];
    second.id = 2;
    // Green reads the same in both colour orders, since the red and blue that trade places are
    // both 0.
    second.subshapes[0].fills[0].rgba = 0xFF00FF00;
    b.items.push_back(second);
    ASSERT_TRUE(Read(b));
    EXPECT_EQ(Sprite().Vector()->version, 4u);
    EXPECT_TRUE(FirstMesh(Sprite()).fillFringeEdges.empty());
    EXPECT_TRUE(FirstMesh(Sprite()).fillFringeOffsets.empty());
    EXPECT_EQ(Sprite().Vector()->items[1].subshapes[0].fills[0].colour, 0xFF00FF00u);
}

TEST_F(CVectorTest, IndexWordsKeepTheirLowSixteenBits)
{
    VecMesh m = VecSquare(0, 0, 100, true);
    // The square has four vertices, so 0x10000 would be out of range if it were checked whole. The
    // high half has to go before the range check: 0x10000, 0x20001 and 0xFFFF0002 become 0, 1 and
    // 2.
    m.fillTriangles = {0x10000, 0x20001, 0xFFFF0002, 0, 2, 3};
    m.fillFringeEdges[0] = 0x70003;
    ASSERT_TRUE(Read(OneShape(m)));
    EXPECT_EQ(FirstMesh(Sprite()).fillTriangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(FirstMesh(Sprite()).fillFringeEdges[0], 3);
}

TEST_F(CVectorTest, BitmapFillsFindOnlyEarlierBitmaps)
{
    VecBlock b;
    VecItem before = VecBitmap(5, 6, 1, 1);
    before.blocks[0] = {1, 2, 3, 4};
    VecItem shape;
    shape.id = 1;
    // Fills name their bitmap by item id. Id 6 does exist in this block, but only after the shape.
    const VecFill early = VecBitmapFill(5), late = VecBitmapFill(6);
    shape.subshapes.push_back({{early, late}, {}, {VecSquare(0, 0, 10, false)}});
    VecItem after = before;
    after.id = 6;
    b.items = {before, shape, after};
    b.frames.push_back({VecObject{.item = 1}});
    ASSERT_TRUE(Read(b));
    const auto& fills = Sprite().Vector()->items[1].subshapes[0].fills;
    // The stored value is the position in items, not the id: id 5 sits at 0. A bitmap not found
    // gives -1 and does not make the block fail.
    EXPECT_EQ(fills[0].bitmapItem, 0);
    EXPECT_EQ(fills[1].bitmapItem, -1);
}

TEST_F(CVectorTest, GradientColoursAndTextures)
{
    VectorFillStyle g;
    // At 128 the weight is (128 - 64) / (192 - 64) of 256, so 128. Alpha gets 255 * 128 >> 8 = 127
    // from each stop, 254 or 0xFE in all; the colour channels get 0 + 127 = 0x7F.
    g.stops = {{64, 0xFF000000}, {192, 0xFFFFFFFF}};
    const struct {
        int32_t at;
        uint32_t colour;
    } cases[] = {
        {-5, 0xFF000000},   // clamped, below the first stop
        {10, 0xFF000000},   // below the first ratio
        {64, 0xFF000000},   // on the first stop
        {128, 0xFE7F7F7F},  // half way: t = 128, each half rounded down
        {192, 0xFFFFFFFF},
        {300, 0xFFFFFFFF},  // past the last stop
    };
    for (const auto& c : cases) EXPECT_EQ(VectorGradient_ColourAt(g, c.at), c.colour) << c.at;
    // Without stops there is nothing to blend, and the result is fully transparent black.
    VectorFillStyle none;
    EXPECT_EQ(VectorGradient_ColourAt(none, 100), 0u);
    VectorFillStyle same;
    // The two ratios are 0 apart, so the blend weight cannot come from dividing by their distance.
    same.stops = {{100, 0xFF0000FF}, {100, 0xFF00FF00}};
    EXPECT_EQ(VectorGradient_ColourAt(same, 100), 0xFF0000FFu);  // equal ratios: t = 0

    // The radial texture's corners lie beyond radius 31: the last stop.
    VectorFillStyle radial;
    radial.gradientKind = VectorGradient_Radial;
    // The last stop lies at 200, short of 255, so its colour also has to fill everything beyond
    // it.
    radial.stops = {{0, 0xFFFF0000}, {128, 0xFF00FF00}, {200, 0xFF0000FF}};
    VectorGradient_CreateTexture(radial);
    const std::vector<uint32_t> px = Pixels(radial.textureId);
    ASSERT_EQ(px.size(), 64u * 64u);
    for (size_t corner : {size_t(0), size_t(63), size_t(63 * 64), size_t(64 * 64 - 1)})
        EXPECT_EQ(px[corner], 0xFF0000FFu) << corner;
    EXPECT_EQ(px[31 * 64 + 31], 0xFFFF0000u);  // the centre: the first stop
    // These textures belong to no sprite, so the test frees them itself.
    TextureList_Free(radial.textureId);

    VectorFillStyle linear;
    // The kind keeps its default, which makes a strip of 256 pixels, one for each ratio:
    // strip[128] matches VectorGradient_ColourAt at 128.
    linear.stops = g.stops;
    VectorGradient_CreateTexture(linear);
    const std::vector<uint32_t> strip = Pixels(linear.textureId);
    ASSERT_EQ(strip.size(), 256u);
    EXPECT_EQ(strip[128], 0xFE7F7F7Fu);
    TextureList_Free(linear.textureId);

    VectorFillStyle other;
    // A kind that is neither linear nor radial makes no texture, so there is nothing to free here.
    other.gradientKind = 2;
    VectorGradient_CreateTexture(other);
    EXPECT_EQ(other.textureId, -1);
}

TEST_F(CVectorTest, BitmapsDecodeByFormat)
{
    // The last pixel has alpha 0 but keeps its colour, which shows that the channels are not
    // multiplied by alpha.
    const std::vector<uint32_t> argb = {0xFF102030, 0x80405060, 0xFF708090, 0x00A0B0C0};
    VecItem raw = VecBitmap(1, 6, 2, 2);
    raw.blocks[0] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0x70, 0x80, 0x90, 0xFF, 0xA0, 0xB0, 0xC0, 0x00};
    // Palette rows are padded to 4 bytes: indices 1, 0 / 2, 1.
    VecItem palette = VecBitmap(2, 5, 2, 2);
    // The 9s are padding. They lie past the three palette entries, yet the block is accepted, so
    // only indices inside the row's width are checked.
    palette.blocks[0] = {1, 0, 9, 9, 2, 1, 9, 9};
    // Block 2 holds the palette, four bytes an entry in the order r, g, b, a.
    palette.blocks[2] = {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0x70, 0x80, 0x90, 0xFF};
    VecItem png = VecBitmap(3, 3);
    png.blocks[0] = ArchiveImage_Png(2, 2, argb);
    VecItem unknown = VecBitmap(4, 10, 1, 1);
    VecItem broken = VecBitmap(5, 1);
    // These bytes begin like a JPEG stream, but no image follows.
    broken.blocks[0] = {0xFF, 0xD8, 0xFF, 0x00};
    VecBlock b;
    b.items = {raw, palette, png, unknown, broken};
    ASSERT_TRUE(Read(b));
    const auto& items = Sprite().Vector()->items;
    EXPECT_EQ(Pixels(items[0].textureId), argb);
    EXPECT_EQ(Pixels(items[1].textureId), (std::vector<uint32_t>{0x80405060, 0xFF102030, 0xFF708090, 0x80405060}));
    EXPECT_EQ(Pixels(items[2].textureId), argb);
    // No size was passed to VecBitmap for the PNG; the width comes from the decoded image.
    EXPECT_EQ(items[2].width, 2);
    // A format past 9 or data no decoder takes leave the bitmap without a
    // texture; the block itself stays.
    EXPECT_EQ(items[3].textureId, -1);
    EXPECT_EQ(items[4].textureId, -1);
}

TEST_F(CVectorTest, JpegWithAlphaPlaneAndSharedTables)
{
    const std::vector<uint32_t> grey(16, 0xFF808080);
    const std::vector<uint8_t> jpeg = ArchiveImage_Jpeg(4, 4, grey);
    std::vector<uint8_t> alpha(16);
    // Sixteen different values, 0 to 240, so a pixel out of place would show.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 16);
    std::vector<uint8_t> packed(compressBound(uLong(alpha.size())));
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedSize, alpha.data(), uLong(alpha.size())), Z_OK);
    // compress sets packedSize to the bytes it really wrote; the rest of the worst-case buffer
    // must not go into the block.
    packed.resize(packedSize);
    VecItem withAlpha = VecBitmap(1, 2);
    withAlpha.blocks[0] = jpeg;
    withAlpha.blocks[1] = packed;
    // Format 0 with no shared tables decodes its block alone.
    VecItem tableless = VecBitmap(2, 0);
    tableless.blocks[0] = jpeg;
    VecBlock b;
    b.items = {withAlpha, tableless};
    ASSERT_TRUE(Read(b));
    const std::vector<uint32_t> px = Pixels(Sprite().Vector()->items[0].textureId);
    ASSERT_EQ(px.size(), 16u);
    // JPEG is lossy, so only the alpha byte is compared; it comes from the zlib data and is exact.
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(px[i] >> 24, i * 16) << i;
    EXPECT_EQ(Pixels(Sprite().Vector()->items[1].textureId).size(), 16u);

    // Shared tables: the tables stream (start, end markers) joined to the
    // image's stream.
    VecBlock shared;
    // There are no tables between the two markers, so the image still has to bring its own.
    shared.tables = {0xFF, 0xD8, 0xFF, 0xD9};
    shared.items = {tableless};
    ASSERT_TRUE(Read(shared));
    EXPECT_EQ(Pixels(Sprite().Vector()->items[0].textureId).size(), 16u);
}

// Every way a block can fail to hold together drops it whole, with a
// message, and leaves the sprite without vector data.
TEST_F(CVectorTest, DamagedBlocksAreRejected)
{
    // The mesh has four vertices, so 4 is the first index out of range. Each case damages a fresh
    // copy.
    const VecBlock good = OneShape(VecSquare(0, 0, 100, true));
    const struct {
        const char* what;
        std::function<void(VecBlock&)> damage;
    } cases[] = {
        {"triangle index", [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].fillTriangles[2] = 4; }},
        {"stroke triangle index",
         [](VecBlock& b) {
             auto& m = b.items[0].subshapes[0].meshes[0];
             // The line style is made valid first, so that the only fault is stroke index 2 with
             // two stroke vertices.
             b.items[0].subshapes[0].lines = {0xFF000000};
             m.line = 0;
             m.strokeVertices = {{0, 0}, {1, 1}};
             m.strokeTriangles = {0, 1, 2};
         }},
        {"edge index", [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].edges = {0, 4}; }},
        {"fringe edge without offset",
         [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].fillFringeOffsets.pop_back(); }},
        {"more offsets than vertices",
         [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].fillFringeOffsets.push_back({0, 0}); }},
        {"stroke fringe edge",
         [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].strokeFringeEdges = {0, 0}; }},
        {"fill style", [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].fill = 1; }},
        {"line style", [](VecBlock& b) { b.items[0].subshapes[0].meshes[0].line = 0; }},
        {"display object item", [](VecBlock& b) { b.frames[0][0].item = 1; }},
        {"palette index",
         [](VecBlock& b) {
             VecItem p = VecBitmap(7, 8, 1, 1);
             // A row one pixel wide is padded to 4 bytes, so the size is right and only index 3 is
             // wrong, as the palette has a single entry.
             p.blocks[0] = {3, 0, 0, 0};
             p.blocks[2] = {1, 2, 3, 4};
             b.items.push_back(p);
         }},
        {"palette rows",
         [](VecBlock& b) {
             VecItem p = VecBitmap(7, 5, 5, 1);
             p.blocks[0] = {0, 0, 0, 0, 0};  // a row of 5 is padded to 8
             p.blocks[2] = {1, 2, 3, 4};
             b.items.push_back(p);
         }},
        {"raw size",
         [](VecBlock& b) {
             VecItem r = VecBitmap(7, 9, 2, 1);
             // A 2 x 1 image needs 2 * 4 = 8 bytes; this gives 4.
             r.blocks[0] = {1, 2, 3, 4};
             b.items.push_back(r);
         }},
        {"alpha plane size",
         [](VecBlock& b) {
             VecItem j = VecBitmap(7, 2);
             j.blocks[0] = ArchiveImage_Jpeg(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
             std::vector<uint8_t> alpha(3, 0xFF);  // one short
             std::vector<uint8_t> packed(64);
             uLongf n = uLongf(packed.size());
             compress(packed.data(), &n, alpha.data(), uLong(alpha.size()));
             packed.resize(n);
             j.blocks[1] = packed;
             b.items.push_back(j);
         }},
        {"mask larger than its runs",
         [](VecBlock& b) {
             b.maskWidth = 16;
             b.maskHeight = 9;
             // 0x7F is one run of 128 empty pixels, while the mask needs 16 * 9 = 144.
             b.masks = {{0x7F}};
         }},
    };
    for (const auto& c : cases) {
        VecBlock b = good;
        c.damage(b);
        // Without this, the message of the case before would satisfy the check below.
        m_console.text.clear();
        EXPECT_FALSE(Read(b)) << c.what;
        EXPECT_EQ(Sprite().Vector(), nullptr) << c.what;
        EXPECT_NE(m_console.text.find("damaged"), std::string::npos) << c.what;
    }
    // A sound block still reads after all the refusals, so a failure leaves the sprite usable.
    ASSERT_TRUE(Read(good));
}

TEST_F(CVectorTest, EveryTruncationAndHugeCountIsRejected)
{
    // The block has a shape, a line colour, a raw bitmap and a mask, so the cuts below fall inside
    // each of these.
    VecBlock b = OneShape(VecSquare(0, 0, 100, true));
    b.items[0].subshapes[0].lines = {0xFF000000};
    VecItem raw = VecBitmap(7, 6, 1, 1);
    raw.blocks[0] = {1, 2, 3, 4};
    b.items.push_back(raw);
    b.maskWidth = 2;
    b.maskHeight = 1;
    b.masks = {{0x81}};
    const std::vector<uint8_t> whole = VecBlock_Write(b);
    // Starts at 0 bytes and stops one short of the whole, so even the last byte is required.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(Sprite().ReadVectorShapes(whole.data(), n, 0, 0)) << n;
    EXPECT_TRUE(Sprite().ReadVectorShapes(whole.data(), whole.size(), 0, 0));
    EXPECT_EQ(TextureList_SlotCount() > 0, true);

    // Each count word in turn set to a huge value: nothing is allocated
    // for it and the block is refused.
    for (size_t at = 0; at + 4 <= whole.size(); at += 4) {
        std::vector<uint8_t> bad = whole;
        // Read low byte first, the four bytes make 0x7FFFFFFF, the largest signed 32-bit value.
        // The result is not checked, because a word that is no count, such as a colour, may still
        // give a readable block.
        bad[at] = bad[at + 1] = bad[at + 2] = 0xFF;
        bad[at + 3] = 0x7F;
        Sprite().ReadVectorShapes(bad.data(), bad.size(), 0, 0);  // must not crash or allocate wildly
    }
}

TEST_F(CVectorTest, SpriteRecordsReadTheirBlock)
{
    SpriteDesc good;
    good.name = "spr_shape";
    good.extended = true;
    good.kind = 1;
    good.vectorVersion = 6;
    good.shapeBlock = VecBlock_Write(OneShape(VecSquare(0, 0, 100, false)));
    SpriteDesc damaged = good;
    damaged.name = "spr_damaged";
    VecBlock bad = OneShape(VecSquare(0, 0, 100, false));
    // The block has one item, so position 3 names none.
    bad.frames[0][0].item = 3;
    damaged.shapeBlock = VecBlock_Write(bad);
    CSpriteTableFixture table({good, damaged});
    // Loading the table succeeds even though one record's block is refused.
    ASSERT_TRUE(table.result);
    ASSERT_NE(Sprite_Get(0), nullptr);
    ASSERT_NE(Sprite_Get(0)->Vector(), nullptr);
    EXPECT_EQ(Sprite_Get(0)->m_frameCount, 1);
    // A damaged block leaves a vector sprite that draws nothing.
    ASSERT_NE(Sprite_Get(1), nullptr);
    EXPECT_EQ(Sprite_Get(1)->Vector(), nullptr);
    EXPECT_EQ(Sprite_Get(1)->m_kind, SpriteKind_Vector);
    EXPECT_NE(m_console.text.find("damaged"), std::string::npos);
}

// Masks need a mask size: without one they are not kept, whatever size the
// bounds give the sprite.
TEST_F(CVectorTest, MasksWithoutASizeAreNotKept)
{
    VecBlock b = OneShape(VecSquare(0, 0, 20, false));
    // 4.0e10 twips / 20 is 2,000,000,000, which still fits a signed 32-bit integer.
    b.bounds[1] = b.bounds[3] = 4.0e10f;  // a sprite of 2,000,000,000 pixels a side
    // One side of 0 is enough to count as no size.
    b.maskWidth = 0;
    b.maskHeight = 7;
    b.masks = {{0x81}};
    ASSERT_TRUE(Read(b));
    EXPECT_EQ(Sprite().MaskForFrame(0), nullptr);
    EXPECT_EQ(Sprite().m_width, 2000000000);
}

// Frame bounds and the automatic box come from the block's pixel bounds,
// truncated toward zero; values no integer holds saturate, NaN gives 0.
TEST_F(CVectorTest, FrameBoundsAndTheBoxTruncateTheBlocksBounds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // The two orders differ: the block puts right before top, IntRect puts top before right.
        // In the first case -30 / 20 = -1.5 gives -1 and 99 / 20 = 4.95 gives 4.
        float twips[4];  // left, right, top, bottom
        IntRect pixels;  // left, top, right, bottom
    } cases[] = {
        {{-30, 210, 10, 99}, {-1, 0, 10, 4}},
        {{-10, 10, -50, -10}, {0, -2, 0, 0}},
        {{-4.0e11f, 4.0e11f, nan, 1.0e12f}, {INT32_MIN, 0, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips[0]);
        VecBlock b = OneShape(VecSquare(0, 0, 20, false));
        b.frames.push_back(b.frames[0]);
        std::copy(std::begin(c.twips), std::end(c.twips), b.bounds);
        // The first frame's bounds differ from the block's, so a mix-up of the two would show: 400
        // x 200 twips are 20 x 10 pixels.
        b.frameBounds = {{0, 400, 0, 200}, {c.twips[0], c.twips[1], c.twips[2], c.twips[3]}};
        ASSERT_TRUE(Read(b));
        const IntRect first = Sprite().GetFrameBounds(0), second = Sprite().GetFrameBounds(1);
        EXPECT_EQ((std::array{first.left, first.top, first.right, first.bottom}), (std::array{0, 0, 20, 10}));
        EXPECT_EQ((std::array{second.left, second.top, second.right, second.bottom}),
                  (std::array{c.pixels.left, c.pixels.top, c.pixels.right, c.pixels.bottom}));
        // A frame past the last gives an empty rectangle.
        const IntRect past = Sprite().GetFrameBounds(2);
        EXPECT_EQ((std::array{past.left, past.top, past.right, past.bottom}), (std::array{0, 0, 0, 0}));
        // The timeline's bounds give the box when read and when the box
        // mode comes back to automatic.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ((std::array{Sprite().m_bboxLeft, Sprite().m_bboxTop, Sprite().m_bboxRight,
                                  Sprite().m_bboxBottom}),
                      (std::array{c.pixels.left, c.pixels.top, c.pixels.right, c.pixels.bottom}))
                << pass;
            Sprite().SetBBoxMode(SpriteBBox_Manual);
            // A wrong value is planted while the mode is manual, so the second pass only succeeds
            // if going back to automatic works the box out again.
            Sprite().m_bboxLeft = 77;
            Sprite().SetBBoxMode(SpriteBBox_Automatic);
        }
    }
}

}  // namespace Sprite_VectorRead_test
