// Clipping while drawing: from a slot showing a clipping attachment up to
// that attachment's end slot, the triangles of what is drawn are cut to the
// clipping polygon. The polygon may be concave; it is split into triangles
// and each drawn triangle is cut against each of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SkAttachment;
struct SkSlot;

// Clipping polygons past this many vertices are refused by the reader.
constexpr int SK_MAX_CLIP_VERTICES = 256;

class SkClipping {
public:
    // Starts clipping to the attachment's polygon as posed on the slot's
    // bone; ignored while a clipping is already on.
    void ClipStart(const SkSlot& slot, const SkAttachment& clip);
    // Ends the clipping when slot is the end slot of the one on.
    void ClipEnd(const SkSlot& slot);
    void ClipEnd();
    bool IsClipping() const { return m_clip != nullptr; }
    // Cuts triangles (indexCount indices into x, y pairs and u, v pairs)
    // to the polygon; out receives x, y, u, v of each corner, three corners
    // per triangle. Indices past vertexCount are skipped.
    void ClipTriangles(const float* xy, const float* uv, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, std::vector<float>& out);
    // The polygon split into triangles, 6 floats each, every one of
    // positive area (counter-clockwise with y up).
    const std::vector<float>& PolygonTriangles() const { return m_triangles; }

private:
    const SkAttachment* m_clip = nullptr;
    int m_endSlot = -1;
    std::vector<float> m_polygon, m_triangles;
    std::vector<float> m_in, m_out;  // x, y, u, v per corner
};
