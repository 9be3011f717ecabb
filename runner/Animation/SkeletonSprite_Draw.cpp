// Drawing skeleton sprites: posing a record, then every region and mesh
// attachment as a triangle list in the vertex batch, textured with its atlas
// page and cut by a clipping attachment when one is on; bounding polygons
// outlined with lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Animation/SkeletonHooks.h"
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Animation/SkeletonSprite.h"
#include "Code/ValueConvert.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Sprite/Sprite_Draw.h"

namespace {

constexpr int kTriangleList = 4;

// The low 8 bits of a channel value truncated toward zero (out-of-range
// values give what the truncation rule gives, never undefined behaviour).
uint32_t Channel(float v)
{
    return uint32_t(Real_TruncToInt32(double(v))) & 0xFFu;
}

// Null when the attachment has no region or the region has no page; the triangles are then
// reserved without a texture.
const PlatformTexture* PageTexture(const SkAttachment& a)
{
    const SkAtlasPage* page = a.region ? a.region->page : nullptr;
    return page ? TextureList_GetHandle(page->rendererObject) : nullptr;
}

// Turns the four corners into two triangles. The w and uvs arrays both hold x, y pairs in the same
// corner order, so one index c serves both.
void DrawRegion(const SkAttachment& a, const SkSlot& slot, float z, uint32_t colour)
{
    if (!slot.bone) return;
    float w[8];
    SkRegion_ComputeWorldVertices(a, *slot.bone, w);
    auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(kTriangleList, PageTexture(a), 24, 6));
    // Corners top-left, top-right, bottom-right, bottom-right, bottom-left,
    // top-left (kit corners 2, 3, 4, 4, 1, 2).
    static constexpr int kCorners[6] = {1, 2, 3, 3, 0, 1};
    for (int i = 0; i < 6; ++i) {
        const int c = kCorners[i];
        v[i] = QuadVertex{w[2 * c], w[2 * c + 1], z, colour, a.uvs[2 * c], a.uvs[2 * c + 1]};
    }
}

// The world buffer is the record's scratch vector, resized here and reused from mesh to mesh, so
// its contents last only until the next mesh is drawn.
void DrawMesh(const SkAttachment& a, const SkSlot& slot, float z, uint32_t colour, std::vector<float>& world)
{
    const size_t n = size_t(a.worldVerticesLength > 0 ? a.worldVerticesLength : 0);
    if (a.triangles.empty() || n == 0) return;
    world.assign(n, 0.0f);
    SkVertices_ComputeWorldVertices(a, slot, world.data());
    const PlatformTexture* texture = PageTexture(a);
    // A batch holds a bounded number of vertices: large meshes go in runs of
    // whole triangles.
    const size_t run = size_t(VertexBatch_MaxVertices()) - size_t(VertexBatch_MaxVertices()) % 3;
    for (size_t start = 0; start < a.triangles.size(); start += run) {
        const size_t count = std::min(run, a.triangles.size() - start);
        auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(kTriangleList, texture, 24, uint32_t(count)));
        for (size_t i = 0; i < count; ++i) {
            const size_t k = a.triangles[start + i];
            // Both the position and the texture pair must exist: with n = 12, index 5 reads
            // entries 10 and 11, while index 6 fails. A failing index still writes a vertex, at
            // the origin with colour 0, because the reserved count must be filled and later
            // corners must keep their place in their triangles.
            const bool ok = 2 * k + 1 < n && 2 * k + 1 < a.meshUVs.size();
            v[i] = ok ? QuadVertex{world[2 * k], world[2 * k + 1], z, colour, a.meshUVs[2 * k], a.meshUVs[2 * k + 1]}
                      : QuadVertex{0, 0, z, 0, 0, 0};
        }
    }
}

// Triangles cut by the clipping on: x, y, u, v per corner, written in runs
// of whole triangles that fit a batch.
void DrawClipped(const std::vector<float>& corners, const PlatformTexture* texture, float z, uint32_t colour)
{
    // Four floats make a corner, so 24 floats are six corners, or two triangles. When clipping
    // leaves nothing, the total is 0 and no batch space is reserved.
    const size_t total = corners.size() / 4;
    const size_t run = size_t(VertexBatch_MaxVertices()) - size_t(VertexBatch_MaxVertices()) % 3;
    for (size_t start = 0; start < total; start += run) {
        const size_t count = std::min(run, total - start);
        auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(kTriangleList, texture, 24, uint32_t(count)));
        for (size_t i = 0; i < count; ++i) {
            const float* c = &corners[4 * (start + i)];
            v[i] = QuadVertex{c[0], c[1], z, colour, c[2], c[3]};
        }
    }
}

// Cuts the same two triangles that DrawRegion would write. The result goes through the out vector
// because clipping can change the number of triangles.
void DrawRegionClipped(const SkAttachment& a, const SkSlot& slot, float z, uint32_t colour, SkClipping& clipping,
                       std::vector<float>& out)
{
    if (!slot.bone) return;
    float w[8];
    SkRegion_ComputeWorldVertices(a, *slot.bone, w);
    static constexpr uint16_t kCorners[6] = {1, 2, 3, 3, 0, 1};
    clipping.ClipTriangles(w, a.uvs, 4, kCorners, 6, out);
    DrawClipped(out, PageTexture(a), z, colour);
}

void DrawMeshClipped(const SkAttachment& a, const SkSlot& slot, float z, uint32_t colour, SkClipping& clipping,
                     std::vector<float>& world, std::vector<float>& out)
{
    const size_t n = size_t(a.worldVerticesLength > 0 ? a.worldVerticesLength : 0);
    // ClipTriangles receives n / 2 vertices with both arrays, so there must be at least as many
    // texture values as positions. DrawMesh instead checks each index as it goes.
    if (a.triangles.empty() || n == 0 || a.meshUVs.size() < n) return;
    world.assign(n, 0.0f);
    SkVertices_ComputeWorldVertices(a, slot, world.data());
    clipping.ClipTriangles(world.data(), a.meshUVs.data(), n / 2, a.triangles.data(), a.triangles.size(), out);
    DrawClipped(out, PageTexture(a), z, colour);
}

// A record for one call, started from the sprite's data.
std::unique_ptr<CSkeletonInstance> TemporaryRecord(const CSkeletonSprite& sprite)
{
    auto r = std::make_unique<CSkeletonInstance>();
    r->InitFromSprite(&sprite);
    return r;
}

// The named animation and skin, or the first animation and the default skin.
void ChooseAnimationAndSkin(CSkeletonInstance& r, const char* animation, const char* skin)
{
    r.SetAnimation(animation);
    r.SetSkin(skin);
}

// Keeps a record alive while a pose may run scripts that let it go.
class RecordUse {
public:
    explicit RecordUse(CSkeletonInstance* r) : m_r(r) { m_r->Retain(); }
    ~RecordUse() { CSkeletonInstance::Release(m_r); }
    RecordUse(const RecordUse&) = delete;
    RecordUse& operator=(const RecordUse&) = delete;

private:
    CSkeletonInstance* m_r;
};

} // namespace

// Walks the slots in draw order, so later slots land on top. The record must already be posed,
// since world positions are computed from its bones as they stand.
void CSkeletonSprite::DrawSkeleton(CSkeletonInstance& record, uint32_t colour, float alpha)
{
    SkeletonKitState* k = record.Kit();
    if (!k || !k->skeleton) return;
    const SkSkeleton& s = *k->skeleton;
    const float z = Draw_GetDepth();
    // The incoming colour has red in its low byte, while the vertex colour packed below has alpha
    // on top, then red, green and blue. Colour 0x0000FF at alpha 0.5, with slot and skeleton
    // colours at 1, gives 0x7FFF0000, as 127.5 is truncated to 127.
    const float cr = float(colour & 0xFF) / 255.0f, cg = float((colour >> 8) & 0xFF) / 255.0f,
                cb = float((colour >> 16) & 0xFF) / 255.0f;
    SkClipping& clipping = k->clipping;
    for (const SkSlot* slot : s.drawOrder) {
        if (!slot) continue;
        const SkAttachment* shown = slot->attachment;
        // A clipping attachment draws nothing itself; it changes how the slots after it are drawn.
        if (shown && shown->kind == SK_ATTACHMENT_CLIPPING) {
            clipping.ClipStart(*slot, *shown);
        } else if (shown && (shown->kind == SK_ATTACHMENT_REGION || shown->kind == SK_ATTACHMENT_MESH)) {
            const SkAttachment& a = *shown;
            const uint32_t c = Channel(slot->a * s.a * alpha * 255.0f) << 24 |
                               Channel(slot->r * s.r * cr * 255.0f) << 16 |
                               Channel(slot->g * s.g * cg * 255.0f) << 8 | Channel(slot->b * s.b * cb * 255.0f);
            const bool region = a.kind == SK_ATTACHMENT_REGION;
            if (!clipping.IsClipping()) {
                if (region) DrawRegion(a, *slot, z, c);
                else DrawMesh(a, *slot, z, c, k->scratch);
            } else if (region) {
                DrawRegionClipped(a, *slot, z, c, clipping, k->clipped);
            } else {
                DrawMeshClipped(a, *slot, z, c, clipping, k->scratch, k->clipped);
            }
        }
        // Comes after the slot is drawn, so a clip that ends with this slot still cuts it.
        clipping.ClipEnd(*slot);
    }
    // The clipping object lives in the record's kit, so a clip still open after the last slot
    // would carry over into the next draw.
    clipping.ClipEnd();
}

// Outlines the box around all the bounds, then each polygon. It reads the bounds as the last pose
// left them.
void CSkeletonSprite::DrawBounds(CSkeletonInstance& record)
{
    SkeletonKitState* k = record.Kit();
    if (!k || !k->bounds) return;
    const SkSkeletonBounds& b = *k->bounds;
    Draw_Line(b.minX, b.minY, b.minX, b.maxY);
    Draw_Line(b.minX, b.maxY, b.maxX, b.maxY);
    Draw_Line(b.maxX, b.maxY, b.maxX, b.minY);
    Draw_Line(b.maxX, b.minY, b.minX, b.minY);
    for (const SkPolygon& p : b.polygons) {
        const int n = p.Count();
        for (int j = 0; j < n; ++j) {
            // The last corner joins back to the first: with n = 4, j = 3 gives q = 0.
            const int q = j + 1 < n ? j + 1 : 0;
            Draw_Line(p.vertices[2 * j], p.vertices[2 * j + 1], p.vertices[2 * q], p.vertices[2 * q + 1]);
        }
    }
}

// When the drawing instance has its own record, that record's data, animation and skin are drawn,
// not this sprite's. Otherwise a temporary record shows the first animation and the default skin.
// Only this path passes the instance to Pose and honours the record's collision switch.
void CSkeletonSprite::Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha)
{
    CInstance* inst = Sprite_GetDrawingInstance();
    CSkeletonInstance* r = inst ? Skeleton_Hooks().instanceSkeleton(inst) : nullptr;
    if (!r) return DrawWithInstance(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
    // The bone direction is shared state, so each draw sets it before posing.
    SkBone_SetYDown(1);
    if (!r->HasSkeleton()) return;
    RecordUse use(r);
    r->Pose(frame, x, y, xscale, yscale, angle, inst);
    DrawSkeleton(*r, colour, alpha);
    if (r->m_drawCollision) DrawBounds(*r);
}

void CSkeletonSprite::DrawWithInstance(const char* animation, const char* skin, int32_t frame, float x, float y,
                                       float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                       CInstance* instance)
{
    SkBone_SetYDown(1);
    CSkeletonInstance* own = instance ? Skeleton_Hooks().instanceSkeleton(instance) : nullptr;
    // Declared before the RecordUse below, so it is destroyed after it and the release still finds
    // a living record.
    std::unique_ptr<CSkeletonInstance> temporary;
    if (!own) {
        temporary = TemporaryRecord(*this);
        own = temporary.get();
    }
    RecordUse use(own);
    // A name that already matches skips the call, leaving the record's current animation alone. A
    // null name makes the call each time, which selects the default.
    if (!animation || std::strcmp(animation, own->GetAnimationName(0)) != 0) own->SetAnimation(animation);
    if (!skin || std::strcmp(skin, own->GetSkinName()) != 0) own->SetSkin(skin);
    own->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSkeleton(*own, colour, alpha);
}

// Turns a time into a frame number and then draws as the frame-based calls do, on a temporary
// record that no instance sees.
void CSkeletonSprite::DrawAtTime(const char* animation, const char* skin, float seconds, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    SkBone_SetYDown(1);
    auto r = TemporaryRecord(*this);
    ChooseAnimationAndSkin(*r, animation, skin);
    int32_t frame = 0;
    const SkeletonKitState* k = r->Kit();
    // A zero-length animation has only its first frame.
    if (k && k->current && k->current->duration > 0)
        frame = Real_TruncToInt32(double(seconds) / double(k->current->duration) * r->GetFrameCount(0) + 0.5);
    r->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSkeleton(*r, colour, alpha);
}

// Works on a copy, so the source record keeps its animation, skin and pose.
void CSkeletonSprite::DrawInstanceCopy(const CSkeletonInstance& source, const char* animation, const char* skin,
                                       int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                       uint32_t colour, float alpha)
{
    SkBone_SetYDown(1);
    auto r = std::make_unique<CSkeletonInstance>();
    r->CopyFrom(source);
    ChooseAnimationAndSkin(*r, animation, skin);
    r->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    // Done after Pose so that the source's attachments win over those the pose put in place. Slots
    // are matched by name, and a slot that is empty in the source is emptied in the copy.
    const SkeletonKitState* from = source.Kit();
    if (from && from->skeleton)
        for (const auto& slot : from->skeleton->slots)
            r->SetAttachment(slot->data->name.c_str(), slot->attachment ? slot->attachment->name.c_str() : nullptr,
                             true);
    DrawSkeleton(*r, colour, alpha);
}

// Sets no skin, unlike the other temporary draws, and outlines the bounds without drawing
// attachments.
void CSkeletonSprite::DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle)
{
    SkBone_SetYDown(1);
    auto r = TemporaryRecord(*this);
    r->SetAnimation(animation);
    r->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawBounds(*r);
}
