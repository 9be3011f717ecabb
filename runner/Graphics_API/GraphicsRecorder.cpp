/*
 * Gathers primitives into triangle, line and point lists and draws each list from its own device
 * buffer. Append only extends the vertex lists; Draw builds a missing buffer from its list and
 * keeps it until ReleaseBuffers. Vertices are therefore appended before the first Draw, or the
 * buffers are released afterwards.
 */
#include "Graphics_API/GraphicsRecorder.h"

#include "Graphics/GpuState.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"

void GraphicsRecorder::Append(int type, int n, const Vertex3D* v)
{
    if (n < 1 || !v) return;
    switch (type) {
    case 1: lists[Points].vertices.insert(lists[Points].vertices.end(), v, v + n); break;
    case 2: lists[Lines].vertices.insert(lists[Lines].vertices.end(), v, v + n); break;
    case 3: {
        std::vector<Vertex3D>& out = lists[Lines].vertices;
        // One point makes no segment. Three points make two, (v0, v1) and (v1, v2), so four
        // vertices are stored.
        if (n < 2) break;
        out.reserve(out.size() + size_t(n - 1) * 2);
        for (int i = 0; i + 1 < n; ++i) out.push_back(v[i]), out.push_back(v[i + 1]);
        break;
    }
    case 4: lists[Triangles].vertices.insert(lists[Triangles].vertices.end(), v, v + n); break;
    case 5:
    case 6: {
        std::vector<Vertex3D>& out = lists[Triangles].vertices;
        if (n < 3) break;
        out.reserve(out.size() + size_t(n - 2) * 3);
        for (int i = 0; i + 2 < n; ++i) {
            if (type == 6) {
                out.push_back(v[0]), out.push_back(v[i + 1]), out.push_back(v[i + 2]);
            } else if (i % 2 == 0) {
                out.push_back(v[i]), out.push_back(v[i + 1]), out.push_back(v[i + 2]);
            } else {
                // Every second strip triangle has the opposite winding, so it is stored backwards:
                // i = 1 gives v3, v2, v1.
                out.push_back(v[i + 2]), out.push_back(v[i + 1]), out.push_back(v[i]);
            }
        }
        break;
    }
    default: break;
    }
}

void GraphicsRecorder::Recolour(uint32_t colour)
{
    // Tags are kept with bit 0 cleared, so the new colour is masked too and the next Recolour
    // still finds these vertices.
    const uint32_t c = colour & ~1u;
    for (List& list : lists)
        for (Vertex3D& v : list.vertices)
            if (v.colour == colourTag) v.colour = c;
    // The buffers still hold the old colours. The tag changes only after the loop, which compares
    // against the old one.
    ReleaseBuffers();
    colourTag = c;
}

void GraphicsRecorder::ReleaseBuffers()
{
    for (List& list : lists) list.buffer.reset();
}

void GraphicsRecorder::Draw(float x, float y, float z)
{
    // Vertices batched so far belong to the current world transform, so they are flushed before it
    // changes.
    VertexBatch_Flush();
    float world[16];
    Transform_GetMatrix(Transform_World, world);
    // Row vectors: the translation applies first, then the world transform.
    float moved[16];
    for (int i = 0; i < 12; ++i) moved[i] = world[i];
    // This is the row (x, y, z, 1) times world. If world only scales by 2, x = 5 moves the lists
    // by 10.
    for (int c = 0; c < 4; ++c) moved[12 + c] = x * world[c] + y * world[4 + c] + z * world[8 + c] + world[12 + c];
    Transform_SetMatrix(Transform_World, moved);
    Graphics_MarkTransformsDirty();
    const bool repeat = TextureRepeat_GetCached();
    CGpuState::SetRepeatAllSamplers(true);

    // Indexed by ListKind, so the order must match Triangles, Lines, Points.
    static const int kTypes[ListCount] = {4, 2, 1};
    for (int k = 0; k < ListCount; ++k) {
        List& list = lists[k];
        if (list.vertices.empty()) continue;
        if (!list.buffer) {
            list.vertices.shrink_to_fit();
            list.buffer = std::make_unique<DeviceVertexBuffer>();
            list.buffer->Create(36, list.vertices.size(), 0);
            list.buffer->Upload(list.vertices.data(), list.vertices.size() * sizeof(Vertex3D));
        }
        DeviceVertexBuffer_Draw(kTypes[k], uint32_t(list.vertices.size()), texture, list.buffer.get());
    }

    // The caller's repeat setting and world matrix are put back, so a draw leaves neither changed.
    CGpuState::SetRepeatAllSamplers(repeat);
    Transform_SetMatrix(Transform_World, world);
    Graphics_MarkTransformsDirty();
}
