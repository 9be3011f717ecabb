// Vector shape blocks for tests: items (shapes of meshes, bitmaps, other
// kinds), a timeline of frames of display objects and run-length masks,
// written in the layout of the given version. Index words are written as
// given, so tests can store words above 65535 or indices out of range.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace archive {

using VecPoint = std::pair<float, float>;

// Only the fields of the chosen type are written: rgba for 1, the gradient fields with matrix and
// stops for 2, the bitmap fields and matrix for 3. Another type is written as its type word alone.
struct VecFill {
    uint32_t type = 1;           // 1 solid, 2 gradient, 3 bitmap, others nothing
    uint32_t rgba = 0xFF0000FF;  // solid: bytes red, green, blue, alpha from the low byte up
    uint32_t gradientKind = 0;   // 0 linear, 1 radial
    int32_t entry = -1;          // version 8 and later
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<std::pair<uint32_t, uint32_t>> stops;  // ratio, rgba
    uint32_t bitmapKind = 0;
    uint32_t bitmapId = 0;
};

// Index lists are flat, two words per edge and three per triangle. The writer divides their sizes
// to get the counts, so words beyond a whole edge or triangle are written but not counted.
struct VecMesh {
    uint32_t unused = 0;
    int32_t fill = 0, line = -1;
    std::vector<VecPoint> fillVertices;
    std::vector<uint32_t> edges, fillTriangles;
    std::vector<VecPoint> strokeVertices;
    std::vector<uint32_t> strokeTriangles;
    std::vector<uint32_t> fillFringeEdges;
    std::vector<VecPoint> fillFringeOffsets;
    std::vector<uint32_t> strokeFringeEdges;
    std::vector<VecPoint> strokeFringeOffsets;
};

struct VecSubshape {
    std::vector<VecFill> fills;
    std::vector<uint32_t> lines;  // rgba
    std::vector<VecMesh> meshes;
};

// The kind decides which half is written; a kind other than 1 or 2 writes just kind and id.
struct VecItem {
    uint32_t kind = 1;  // 1 shape, 2 bitmap
    uint32_t id = 0;
    // Shape.
    float bounds[4] = {};
    std::vector<VecSubshape> subshapes;
    // Bitmap.
    uint32_t format = 6, width = 0, height = 0;
    int32_t entry = -1;  // version 8 and later
    // Stored before version 8 only, as three lengths and then the joined bytes.
    std::vector<uint8_t> blocks[3];
};

struct VecObject {
    // Just a field to the writer: an object with 0 here still writes all its other words.
    uint32_t present = 1;
    uint32_t item = 0;
    int32_t depth = 1, clipDepth = 0;
    int32_t multiply[4] = {256, 256, 256, 256};
    int32_t add[4] = {};
    float bounds[4] = {};
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // translation in twips
};

// The writer takes its counts from the vectors, but maskWidth and maskHeight go out as given and
// are not compared with the run bytes.
struct VecBlock {
    uint32_t version = 6;  // 0: no version word (read as version 4)
    std::vector<uint8_t> tables;
    std::vector<VecItem> items;
    float bounds[4] = {};  // left, right, top, bottom in twips
    std::vector<std::vector<VecObject>> frames;
    // Per frame, left, right, top, bottom in twips; frames past the end 0.
    std::vector<std::array<float, 4>> frameBounds;
    uint32_t maskWidth = 0, maskHeight = 0;
    std::vector<std::vector<uint8_t>> masks;  // run bytes
};

inline VecItem VecBitmap(uint32_t id, uint32_t format, uint32_t width = 0, uint32_t height = 0)
{
    VecItem b;
    b.kind = 2;
    b.id = id;
    b.format = format;
    b.width = width;
    b.height = height;
    return b;
}

inline VecItem VecOtherItem(uint32_t kind, uint32_t id)
{
    VecItem b;
    b.kind = kind;
    b.id = id;
    return b;
}

inline VecFill VecBitmapFill(uint32_t bitmapId, uint32_t bitmapKind = 0)
{
    VecFill f;
    f.type = 3;
    f.bitmapId = bitmapId;
    f.bitmapKind = bitmapKind;
    return f;
}

// A square mesh of side `size` twips at (x, y): two fill triangles, and
// with fringe its four outline edges with offsets pointing outward.
inline VecMesh VecSquare(float x, float y, float size, bool fringe)
{
    VecMesh m;
    // Corners are numbered round the outline from (x, y). Size 20 at the origin gives (0,0),
    // (20,0), (20,20), (0,20), and both triangles share the diagonal from 0 to 2.
    m.fillVertices = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    m.fillTriangles = {0, 1, 2, 0, 2, 3};
    if (fringe) {
        m.fillFringeEdges = {0, 1, 1, 2, 2, 3, 3, 0};
        // One offset per corner in the same order, so corner 0 moves by (-1, -1), away from the
        // middle.
        m.fillFringeOffsets = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    }
    return m;
}

// Appends the parts of a block to out as 32-bit words and padded byte runs. The version is held
// here because it decides which fields exist, and a reader of that version finds each field by
// position alone.
class CVecWriter {
public:
    explicit CVecWriter(uint32_t version) : m_version(version == 0 ? 4 : version) {}
    std::vector<uint8_t> out;

    void U32(uint32_t v)
    {
        // Low byte first whatever the host's byte order: 0x11223344 goes out as 44 33 22 11.
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
    }
    void F32(float f)
    {
        uint32_t v;
        // Copies the bits without breaking the aliasing rules; 1.0f becomes 0x3F800000.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Padded(const std::vector<uint8_t>& bytes)
    {
        // The padding is reckoned from the start of out. Everything else is whole words, so each
        // run starts aligned and 5 bytes get 3 zeros.
        out.insert(out.end(), bytes.begin(), bytes.end());
        while (out.size() % 4) out.push_back(0);
    }
    void Points(const std::vector<VecPoint>& points)
    {
        for (const auto& p : points) {
            F32(p.first);
            F32(p.second);
        }
    }
    void Words(const std::vector<uint32_t>& words)
    {
        for (uint32_t w : words) U32(w);
    }
    void Matrix(const float m[9])
    {
        for (int i = 0; i < 9; ++i) F32(m[i]);
    }
    void Fill(const VecFill& f)
    {
        U32(f.type);
        if (f.type == 1) U32(f.rgba);
        if (f.type == 2) {
            U32(f.gradientKind);
            // The cast keeps the bits, so -1 is stored as 0xFFFFFFFF.
            if (m_version >= 8) U32(uint32_t(f.entry));
            Matrix(f.matrix);
            U32(uint32_t(f.stops.size()));
            for (const auto& s : f.stops) {
                U32(s.first);
                U32(s.second);
            }
        }
        if (f.type == 3) {
            U32(f.bitmapKind);
            U32(f.bitmapId);
            Matrix(f.matrix);
        }
    }
    void Mesh(const VecMesh& m)
    {
        U32(m.unused);
        U32(uint32_t(m.fill));
        U32(uint32_t(m.line));
        U32(uint32_t(m.fillVertices.size()));
        U32(uint32_t(m.edges.size() / 2));
        U32(uint32_t(m.fillTriangles.size() / 3));
        U32(uint32_t(m.strokeVertices.size()));
        U32(uint32_t(m.strokeTriangles.size() / 3));
        // The version tests on the counts must match those on the data below; if they differ,
        // everything behind is read from the wrong place.
        if (m_version >= 5) {
            U32(uint32_t(m.fillFringeEdges.size() / 2));
            U32(uint32_t(m.fillFringeOffsets.size()));
        }
        if (m_version >= 6) {
            U32(uint32_t(m.strokeFringeEdges.size() / 2));
            U32(uint32_t(m.strokeFringeOffsets.size()));
        }
        Points(m.fillVertices);
        Words(m.edges);
        Words(m.fillTriangles);
        Points(m.strokeVertices);
        Words(m.strokeTriangles);
        if (m_version >= 5) {
            Words(m.fillFringeEdges);
            Points(m.fillFringeOffsets);
        }
        if (m_version >= 6) {
            Words(m.strokeFringeEdges);
            Points(m.strokeFringeOffsets);
        }
    }
    void Item(const VecItem& it)
    {
        U32(it.kind);
        U32(it.id);
        if (it.kind == 1) {
            for (float b : it.bounds) F32(b);
            U32(uint32_t(it.subshapes.size()));
            for (const auto& s : it.subshapes) {
                // The three counts stand together in front, then the lists follow in the same
                // order.
                U32(uint32_t(s.fills.size()));
                U32(uint32_t(s.lines.size()));
                U32(uint32_t(s.meshes.size()));
                for (const auto& f : s.fills) Fill(f);
                Words(s.lines);
                for (const auto& m : s.meshes) Mesh(m);
            }
        } else if (it.kind == 2) {
            U32(it.format);
            U32(it.width);
            U32(it.height);
            // From version 8 on the entry word takes the place of the block lengths and the bytes.
            if (m_version >= 8) {
                U32(uint32_t(it.entry));
                return;
            }
            std::vector<uint8_t> all;
            for (const auto& b : it.blocks) {
                U32(uint32_t(b.size()));
                all.insert(all.end(), b.begin(), b.end());
            }
            // The blocks are padded as one run: lengths 3, 2 and 0 make 5 bytes and 3 zeros, with
            // no gap between blocks.
            Padded(all);
        }
    }
    // The size is the same in each version: 25 words, or 100 bytes.
    void Object(const VecObject& o)
    {
        U32(o.present);
        U32(o.item);
        U32(uint32_t(o.depth));
        U32(uint32_t(o.clipDepth));
        for (int32_t v : o.multiply) U32(uint32_t(v));
        for (int32_t v : o.add) U32(uint32_t(v));
        for (float b : o.bounds) F32(b);
        Matrix(o.matrix);
    }

private:
    uint32_t m_version;
};

// Writes the tables, the items, the frame and mask header, the frames and last the masks. The
// order is fixed, since no offsets are stored to find the parts by.
inline std::vector<uint8_t> VecBlock_Write(const VecBlock& b)
{
    CVecWriter w(b.version);
    const uint32_t tables = uint32_t(b.tables.size());
    if (b.version == 0) {
        w.U32(tables);
    } else {
        // The top bit of the length announces a version word: 8 table bytes in version 6 give
        // 0x80000008, then 6. In the branch above the bare length stands alone.
        w.U32(tables | 0x80000000u);
        w.U32(b.version);
    }
    w.Padded(b.tables);
    w.U32(uint32_t(b.items.size()));
    for (const auto& it : b.items) w.Item(it);
    w.U32(0);
    w.U32(uint32_t(b.frames.size()));
    for (float v : b.bounds) w.F32(v);
    w.U32(uint32_t(b.masks.size()));
    w.U32(b.maskWidth);
    w.U32(b.maskHeight);
    for (size_t k = 0; k < b.frames.size(); ++k) {
        const auto& f = b.frames[k];
        w.U32(uint32_t(f.size()));
        for (int i = 0; i < 4; ++i) w.F32(k < b.frameBounds.size() ? b.frameBounds[k][size_t(i)] : 0);
        for (const auto& o : f) w.Object(o);
    }
    for (const auto& m : b.masks) {
        // This is the length before padding, so the next mask starts at the rounded-up position: 6
        // bytes take up 8.
        w.U32(uint32_t(m.size()));
        w.Padded(m);
    }
    return w.out;
}

} // namespace archive
