// Reading the vector shape block of a sprite. The block comes from outside
// (an archive or a file): every count, length and padded block is checked
// against what is left, every index against the array it names, and a block
// that fails any check is dropped whole, as if the sprite had none.
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Debug/Console.h"
#include "Graphics/TextureList.h"
#include "Sprite/CSprite.h"
#include "Sprite/VectorShapes.h"

namespace {

// Forward-only reader over a borrowed byte block. The reading methods return false on failure and
// the Read functions below pass that straight up, so one failed read ends the whole parse. The
// block must outlive the cursor and any pointer PaddedBytes hands out.
class CVectorCursor {
public:
    CVectorCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // m_at never passes m_size, because it only moves after a check against this value; without
    // that the unsigned subtraction would wrap to a huge number.
    size_t Left() const { return m_size - m_at; }
    // Whether count elements of the given size still fit.
    bool Fits(uint64_t count, uint64_t size) const { return size == 0 || count <= Left() / size; }
    // Builds the word byte by byte, lowest byte first, so neither the host's byte order nor the
    // alignment of the block matters: bytes 01 02 00 00 give 513. On failure neither the output
    // nor the position changes.
    bool U32(uint32_t* out)
    {
        if (Left() < 4) return Fail("block ends inside a word");
        const uint8_t* p = m_data + m_at;
        *out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_at += 4;
        return true;
    }
    bool I32(int32_t* out)
    {
        uint32_t v = 0;
        if (!U32(&v)) return false;
        *out = int32_t(v);
        return true;
    }
    bool F32(float* out)
    {
        uint32_t v = 0;
        if (!U32(&v)) return false;
        // Copies the bit pattern instead of converting the number: the word 0x3F800000 becomes
        // 1.0, not 1065353216.
        std::memcpy(out, &v, 4);
        return true;
    }
    bool F32s(float* out, int n)
    {
        for (int i = 0; i < n; ++i)
            if (!F32(&out[i])) return false;
        return true;
    }
    // A colour word (red, green, blue, alpha bytes) as 0xAARRGGBB.
    bool Colour(uint32_t* out)
    {
        // The word arrives with red in its lowest byte, so red and blue trade places while green
        // and alpha stay. Bytes 10 20 30 FF are read as 0xFF302010 and become 0xFF102030.
        uint32_t v = 0;
        if (!U32(&v)) return false;
        *out = (v & 0xFF000000u) | (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
        return true;
    }
    // The block stores nine floats per matrix; VectorMatrix_Expand turns them into the sixteen
    // that the callers keep.
    bool Matrix(float out[16])
    {
        float m[9];
        if (!F32s(m, 9)) return false;
        VectorMatrix_Expand(m, out);
        return true;
    }
    // n bytes, then padding to a multiple of 4.
    bool PaddedBytes(uint64_t n, const uint8_t** out)
    {
        // Rounds up to the next multiple of 4: 5 becomes 8, and 8 stays 8. The sum is done in 64
        // bits so that a length near the 32-bit limit cannot wrap to a small one and pass the
        // check below.
        const uint64_t padded = (n + 3) & ~uint64_t(3);
        if (padded > Left()) return Fail("a data block runs past the end");
        *out = m_data + m_at;
        // Skips the padding too, so the next word is read from where it starts. The pointer handed
        // out refers to the block itself; nothing is copied.
        m_at += size_t(padded);
        return true;
    }
    bool Points(uint32_t count, std::vector<VectorPoint>& out)
    {
        // Tested before the resize, so a false count cannot ask for more memory than the bytes
        // left could fill. The other count checks in the Read functions serve the same end.
        if (!Fits(count, 8)) return Fail("a point array runs past the end");
        out.resize(count);
        for (auto& p : out)
            if (!F32(&p.x) || !F32(&p.y)) return false;
        return true;
    }
    // count index words; only their low 16 bits are kept.
    bool Indices(uint64_t count, std::vector<uint16_t>& out)
    {
        if (!Fits(count, 4)) return Fail("an index array runs past the end");
        out.resize(size_t(count));
        for (auto& i : out) {
            uint32_t v = 0;
            // The result can be ignored because the check above has already shown that all count
            // words are there.
            U32(&v);
            i = uint16_t(v);
        }
        return true;
    }
    bool Fail(const char* reason)
    {
        // Keeps the first reason only, which is the one nearest the damage. A null reason, which
        // ReadBitmap may pass on, leaves the field empty, and Reason then answers "damaged".
        if (!m_reason) m_reason = reason;
        return false;
    }
    const char* Reason() const { return m_reason ? m_reason : "damaged"; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    const char* m_reason = nullptr;
};

// True when every index is less than limit: a limit of 4 accepts 0 to 3. An empty list passes even
// with a limit of 0.
bool IndicesBelow(const std::vector<uint16_t>& indices, size_t limit)
{
    for (uint16_t i : indices)
        if (i >= limit) return false;
    return true;
}

using ItemIndex = std::unordered_map<uint32_t, uint32_t>;

// Reads one fill, whose length depends on its type and on the block's version. A type not listed
// here takes up nothing beyond its type word.
bool ReadFill(CVectorCursor& c, uint32_t version, const ItemIndex& items, VectorFillStyle& f)
{
    if (!c.U32(&f.type)) return false;
    switch (f.type) {
    case VectorFill_Solid: return c.Colour(&f.colour);
    case VectorFill_Gradient: {
        uint32_t count = 0;
        if (!c.U32(&f.gradientKind)) return false;
        // Older versions do not store this word; reading it there would shift everything after it
        // by 4 bytes.
        if (version >= VectorVersion_PageEntries && !c.I32(&f.entryIndex)) return false;
        if (!c.Matrix(f.matrix) || !c.U32(&count)) return false;
        if (!c.Fits(count, 8)) return c.Fail("gradient stops run past the end");
        f.stops.resize(count);
        for (auto& s : f.stops)
            if (!c.U32(&s.ratio) || !c.Colour(&s.colour)) return false;
        // The gradient may own a texture from here on, even if a later part of the block fails,
        // which is why FreeItemTextures also goes through the fills.
        VectorGradient_CreateTexture(f);
        return true;
    }
    case VectorFill_Bitmap:
        if (!c.U32(&f.bitmapKind) || !c.U32(&f.bitmapId) || !c.Matrix(f.matrix)) return false;
        // Only items read before the shape are in the index yet.
        if (auto it = items.find(f.bitmapId); it != items.end()) f.bitmapItem = int32_t(it->second);
        return true;
    default: return true;
    }
}

// Reads one mesh: three header words, five to nine counts, then the arrays in a fixed order. The
// indices are compared with the array sizes only once all the arrays are in.
bool ReadMesh(CVectorCursor& c, uint32_t version, const VectorSubshape& sub, VectorMesh& m)
{
    uint32_t n[9] = {};  // A .. I
    if (!c.U32(&m.unused) || !c.I32(&m.fillStyle) || !c.I32(&m.lineStyle)) return false;
    // Version decides how many counts are stored: 5 at first, 7 with fill fringes, 9 with stroke
    // fringes. Counts that are not stored stay 0, so their arrays below take no bytes and end up
    // empty.
    const int counts = version >= VectorVersion_StrokeFringe ? 9 : version >= VectorVersion_FillFringe ? 7 : 5;
    for (int i = 0; i < counts; ++i)
        if (!c.U32(&n[i])) return false;
    // A negative style passes and names no entry; only values from 0 up must lie inside the
    // subshape's list.
    if (m.fillStyle >= 0 && size_t(m.fillStyle) >= sub.fills.size()) return c.Fail("fill style outside its subshape");
    if (m.lineStyle >= 0 && size_t(m.lineStyle) >= sub.lineColours.size())
        return c.Fail("line style outside its subshape");
    // Counts are of edges and triangles, so they are multiplied by 2 or 3 to get indices. This is
    // done in 64 bits: 0x80000000 edges times 2 would wrap to 0 in 32 bits and slip past the size
    // check.
    if (!c.Points(n[0], m.fillVertices) || !c.Indices(uint64_t(n[1]) * 2, m.edges) ||
        !c.Indices(uint64_t(n[2]) * 3, m.fillTriangles) || !c.Points(n[3], m.strokeVertices) ||
        !c.Indices(uint64_t(n[4]) * 3, m.strokeTriangles) || !c.Indices(uint64_t(n[5]) * 2, m.fillFringeEdges) ||
        !c.Points(n[6], m.fillFringeOffsets) || !c.Indices(uint64_t(n[7]) * 2, m.strokeFringeEdges) ||
        !c.Points(n[8], m.strokeFringeOffsets))
        return false;
    const size_t fills = m.fillVertices.size(), strokes = m.strokeVertices.size();
    if (!IndicesBelow(m.edges, fills) || !IndicesBelow(m.fillTriangles, fills) ||
        !IndicesBelow(m.strokeTriangles, strokes))
        return c.Fail("a triangle or edge names a missing vertex");
    // A fringe vertex is its vertex pushed out by its offset: both must exist.
    if (m.fillFringeOffsets.size() > fills || m.strokeFringeOffsets.size() > strokes)
        return c.Fail("more fringe offsets than vertices");
    // Offsets may cover only the first vertices: with 5 vertices and 3 offsets, a fringe edge may
    // name 0 to 2 but not 3 or 4.
    if (!IndicesBelow(m.fillFringeEdges, m.fillFringeOffsets.size()) ||
        !IndicesBelow(m.strokeFringeEdges, m.strokeFringeOffsets.size()))
        return c.Fail("a fringe edge names a vertex without an offset");
    return true;
}

// Reads the subshapes of one item. Fills and line colours come before the meshes because ReadMesh
// checks its style indices against them. The bounds are kept as stored, unlike those of frames and
// display objects, which are scaled.
bool ReadShape(CVectorCursor& c, uint32_t version, const ItemIndex& items, VectorItem& shape)
{
    uint32_t count = 0;
    if (!c.F32s(shape.bounds, 4) || !c.U32(&count)) return false;
    if (!c.Fits(count, 12)) return c.Fail("subshapes run past the end");
    shape.subshapes.resize(count);
    for (auto& sub : shape.subshapes) {
        uint32_t fills = 0, lines = 0, meshes = 0;
        if (!c.U32(&fills) || !c.U32(&lines) || !c.U32(&meshes)) return false;
        // The smallest size of each element: a fill has at least its type word, a line is one
        // colour word, and a mesh has 3 header words and at least 5 counts, 32 bytes.
        if (!c.Fits(fills, 4) || !c.Fits(lines, 4) || !c.Fits(meshes, 32)) return c.Fail("styles run past the end");
        sub.fills.resize(fills);
        for (auto& f : sub.fills)
            if (!ReadFill(c, version, items, f)) return false;
        sub.lineColours.resize(lines);
        for (auto& l : sub.lineColours)
            if (!c.Colour(&l)) return false;
        sub.meshes.resize(meshes);
        for (auto& m : sub.meshes)
            if (!ReadMesh(c, version, sub, m)) return false;
    }
    return true;
}

// Reads one image item. From the page entry version on it is only a size and an entry index;
// before that it carries its own data, which is decoded here.
bool ReadBitmap(CVectorCursor& c, uint32_t version, const uint8_t* tables, size_t tablesLength, VectorItem& item)
{
    uint32_t format = 0, width = 0, height = 0;
    if (!c.U32(&format) || !c.U32(&width) || !c.U32(&height)) return false;
    if (version >= VectorVersion_PageEntries) {
        // The size the image had before it went onto a texture page.
        item.width = width <= uint32_t(INT32_MAX) ? int32_t(width) : 0;
        item.height = height <= uint32_t(INT32_MAX) ? int32_t(height) : 0;
        return c.I32(&item.entryIndex);
    }
    uint32_t lengths[3] = {};
    for (auto& l : lengths)
        if (!c.U32(&l)) return false;
    const uint8_t* data = nullptr;
    // The three parts lie end to end and only their total is padded: lengths 5, 6 and 0 take 12
    // bytes, with the second part starting at offset 5.
    if (!c.PaddedBytes(uint64_t(lengths[0]) + lengths[1] + lengths[2], &data)) return false;
    const uint8_t* const blocks[3] = {data, data + lengths[0], data + size_t(lengths[0]) + lengths[1]};
    const char* reason = nullptr;
    // Only the damaged result rejects the block; with any other result reading goes on.
    if (VectorBitmap_Decode(item, format, width, height, lengths, blocks, tables, tablesLength, &reason) ==
        VectorBitmap_Damaged)
        return c.Fail(reason);
    return true;
}

bool ReadObject(CVectorCursor& c, size_t itemCount, VectorDisplayObject& o)
{
    if (!c.U32(&o.present) || !c.U32(&o.item) || !c.I32(&o.depth) || !c.I32(&o.clipDepth)) return false;
    for (auto& v : o.multiply)
        if (!c.I32(&v)) return false;
    for (auto& v : o.add)
        if (!c.I32(&v)) return false;
    if (!c.F32s(o.bounds, 4) || !c.Matrix(o.matrix)) return false;
    if (o.item >= itemCount) return c.Fail("a display object names a missing item");
    // Twentieths to whole units: 200 becomes 10.
    for (auto& b : o.bounds) b *= 0.05f;
    return true;
}

// Masks found by ReadTimeline, held until ReadVectorShapes passes them on. The two vectors run in
// parallel, and the run pointers lead into the block, so they must be used before the caller frees
// it.
struct MaskRuns {
    std::vector<const uint8_t*> runs;
    std::vector<int32_t> lengths;
    uint32_t width = 0, height = 0;
};

// Reads the frames with their display objects, then the masks. The mask count and size stand ahead
// of the frames, but the run data follows them.
bool ReadTimeline(CVectorCursor& c, size_t itemCount, VectorTimeline& t, MaskRuns& masks)
{
    uint32_t maskCount = 0;
    if (!c.U32(&t.kept) || !c.U32(&t.frameCount) || !c.F32s(t.bounds, 4) || !c.U32(&maskCount) ||
        !c.U32(&masks.width) || !c.U32(&masks.height))
        return false;
    // The count later becomes the sprite's signed frame count, hence the upper limit. 20 bytes is
    // the least a frame takes: its object count and four bounds.
    if (t.frameCount > uint32_t(INT32_MAX) || !c.Fits(t.frameCount, 20)) return c.Fail("frames run past the end");
    for (auto& b : t.bounds) b *= 0.05f;
    t.frames.resize(t.frameCount);
    for (auto& f : t.frames) {
        uint32_t count = 0;
        if (!c.U32(&count) || !c.F32s(f.bounds, 4)) return false;
        if (!c.Fits(count, 100)) return c.Fail("display objects run past the end");
        for (auto& b : f.bounds) b *= 0.05f;
        f.objects.resize(count);
        for (auto& o : f.objects)
            if (!ReadObject(c, itemCount, o)) return false;
    }
    if (maskCount > uint32_t(INT32_MAX) || !c.Fits(maskCount, 4)) return c.Fail("masks run past the end");
    // Multiplied in 64 bits, as 65536 x 65536 would be 0 in 32. A 100 x 100 mask has 10000 pixels
    // and so needs at least 79 run bytes, since 78 x 128 is only 9984.
    const uint64_t pixels = uint64_t(masks.width) * masks.height;
    for (uint32_t k = 0; k < maskCount; ++k) {
        uint32_t length = 0;
        const uint8_t* runs = nullptr;
        if (!c.U32(&length) || !c.PaddedBytes(length, &runs)) return false;
        // Each run byte covers at most 128 pixels: runs that cannot cover
        // the mask describe a different size.
        if (pixels > uint64_t(length) * 128) return c.Fail("a mask is larger than its runs");
        masks.runs.push_back(runs);
        masks.lengths.push_back(int32_t(length));
    }
    return true;
}

// Reads the whole block in order: tables, items, timeline. The timeline comes last, so its display
// objects can be checked against the full number of items.
bool ReadBlock(CVectorCursor& c, VectorData& v, MaskRuns& masks)
{
    uint32_t tablesWord = 0, count = 0;
    if (!c.U32(&tablesWord)) return false;
    v.version = VectorVersion_Default;
    // The top bit says that a version word follows; the other 31 bits are the length of the
    // tables. 0x80000010 means a version word and then 16 bytes of tables.
    if ((tablesWord & 0x80000000u) && !c.U32(&v.version)) return false;
    const uint32_t tablesLength = tablesWord & 0x7FFFFFFFu;
    const uint8_t* tables = nullptr;
    if (!c.PaddedBytes(tablesLength, &tables) || !c.U32(&count)) return false;
    if (!c.Fits(count, 8)) return c.Fail("items run past the end");
    v.items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        VectorItem item;
        if (!c.U32(&item.kind) || !c.U32(&item.id)) return false;
        bool ok = true;
        if (item.kind == VectorItem_Shape) ok = ReadShape(c, v.version, v.firstById, item);
        else if (item.kind == VectorItem_Bitmap) ok = ReadBitmap(c, v.version, tables, tablesLength, item);
        else item.kind = VectorItem_Empty;
        // Textures made before a failure still belong to the item.
        v.firstById.emplace(item.id, i);
        // Added before the result is looked at, so that the clean-up in ReadVectorShapes also
        // reaches the textures of a half-read item.
        v.items.push_back(std::move(item));
        if (!ok) return false;
    }
    return ReadTimeline(c, v.items.size(), v.timeline, masks);
}

// Releases the item's own texture and those of its fills. A negative id means no texture, while 0
// is a real one. Resetting the ids keeps a second call from releasing them twice.
void FreeItemTextures(VectorItem& item)
{
    if (item.textureId >= 0) TextureList_Free(item.textureId);
    item.textureId = -1;
    item.texture = nullptr;
    for (auto& sub : item.subshapes)
        for (auto& f : sub.fills) {
            if (f.textureId >= 0) TextureList_Free(f.textureId);
            f.textureId = -1;
            f.texture = nullptr;
        }
}

} // namespace

// Does nothing when the sprite has no vector data. Textures are released first, while the items
// that hold their ids still exist. Pointers from FindVectorItem are invalid afterwards.
void CSprite::FreeVectorData()
{
    if (!m_vector) return;
    for (auto& item : m_vector->items) FreeItemTextures(item);
    delete m_vector;
    m_vector = nullptr;
}

bool CSprite::ReadVectorShapes(const uint8_t* block, size_t length, int32_t xOrigin, int32_t yOrigin)
{
    // The old shapes go before the new block is looked at, so after a null or damaged block the
    // sprite has none.
    FreeVectorData();
    if (!block) return false;
    // Stays local until the whole block has been read; the sprite's own fields are set only after
    // that.
    auto* v = new VectorData;
    MaskRuns masks;
    CVectorCursor c(block, length);
    if (!ReadBlock(c, *v, masks)) {
        // The name can be null and must not reach %s then, so there is a second wording without
        // it.
        if (m_name)
            Console_Debug()->Output("Vector shapes of sprite %s are damaged (%s); the sprite draws nothing\n", m_name,
                                   c.Reason());
        else
            Console_Debug()->Output("Vector shapes of a sprite are damaged (%s); the sprite draws nothing\n",
                                   c.Reason());
        for (auto& item : v->items) FreeItemTextures(item);
        delete v;
        return false;
    }
    m_vector = v;
    m_kind = SpriteKind_Vector;
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_frameCount = int32_t(v->timeline.frameCount);
    const float* b = v->timeline.bounds;  // left, right, top, bottom
    // ReadTimeline has already scaled these bounds by 0.05.
    m_bboxLeft = VectorBound_Truncate(b[0]);
    m_bboxRight = VectorBound_Truncate(b[1]);
    m_bboxTop = VectorBound_Truncate(b[2]);
    m_bboxBottom = VectorBound_Truncate(b[3]);
    if (masks.width > 0 && masks.height > 0 && masks.width <= uint32_t(INT32_MAX) &&
        masks.height <= uint32_t(INT32_MAX)) {
        m_width = int32_t(masks.width);
        m_height = int32_t(masks.height);
    } else {
        // Without a usable mask size, the size runs from 0 to the right and bottom edges, not
        // across the box: left 10 and right 50 give a width of 50. An edge at 0 or below gives 1.
        m_width = m_bboxRight > 0 ? m_bboxRight : 1;
        m_height = m_bboxBottom > 0 ? m_bboxBottom : 1;
    }
    ComputeBoundingRadius();
    // Masks are width x height pixels: without a mask size there are none.
    if (!masks.runs.empty() && masks.width > 0 && masks.height > 0 && masks.width <= uint32_t(INT32_MAX) &&
        masks.height <= uint32_t(INT32_MAX))
        SetMasksFromRuns(masks.runs.data(), masks.lengths.data(), int32_t(masks.runs.size()));
    return true;
}

// Returns null when there are no shapes or the id is unknown. The pointer leads into the sprite's
// item list and lasts until the shapes are freed or read again.
const VectorItem* CSprite::FindVectorItem(uint32_t id) const
{
    if (!m_vector) return nullptr;
    auto it = m_vector->firstById.find(id);
    return it == m_vector->firstById.end() ? nullptr : &m_vector->items[it->second];
}
