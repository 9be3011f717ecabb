/*
 * Works out what drawing needs from an attachment: positions in the world and texture coordinates
 * on the atlas page. A region's size, placement and trim are first baked into local corners, which
 * the bone's matrix then carries into the world, so the corners must be up to date before that
 * step. Attachments made of vertices skip the baking: their points go through the slot's bone, or
 * through a weighted sum of bones, with the slot's deform added beforehand. A region created from
 * an atlas already has its corners and texture coordinates set.
 */
#include "Animation/Kit/SkAttachment.h"

#include <cmath>

#include "Animation/Kit/SkAtlas.h"
#include "Animation/Kit/SkSkeleton.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void SetCorner(float* out8, int corner, float x, float y)
{
    out8[corner * 2] = x;
    out8[corner * 2 + 1] = y;
}

}  // namespace

void SkRegion_UpdateOffset(SkAttachment& region)
{
    // The packed pixels may be a trimmed part of the original image: place
    // them where they sat in it, scaled to the attachment's size.
    float packedW = region.width, packedH = region.height;
    float originalW = region.width, originalH = region.height;
    float trimX = 0, trimY = 0;
    // Without an atlas region the packed and original sizes both stay the attachment's own, so the
    // quad covers its full size untrimmed.
    if (const SkAtlasRegion* atlasRegion = region.region) {
        packedW = float(atlasRegion->width);
        packedH = float(atlasRegion->height);
        originalW = float(atlasRegion->originalWidth);
        originalH = float(atlasRegion->originalHeight);
        trimX = float(atlasRegion->offsetX);
        trimY = float(atlasRegion->offsetY);
    }
    // Attachment units per original pixel; an original size of 0 gives 0 instead of a division by
    // zero. With width 100, scaleX 1, an original width of 200, a packed width of 120 and a trim
    // of 20, the factor is 0.5, so left is -50 + 10 = -40 and right is -40 + 60 = 20.
    const float toSizeX = originalW > 0 ? region.width / originalW * region.scaleX : 0;
    const float toSizeY = originalH > 0 ? region.height / originalH * region.scaleY : 0;
    const float left = -region.width / 2 * region.scaleX + trimX * toSizeX;
    const float bottom = -region.height / 2 * region.scaleY + trimY * toSizeY;
    const float right = left + packedW * toSizeX;
    const float top = bottom + packedH * toSizeY;
    const float radians = region.rotation * kDegToRad;
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    auto place = [&](int corner, float px, float py) {
        // The corners are already scaled about the attachment's centre, so the order is scale,
        // rotate, then move; x and y are not affected by the attachment's own scale or rotation.
        SetCorner(region.offset, corner, px * cosR - py * sinR + region.x,
                  px * sinR + py * cosR + region.y);
    };
    place(SK_CORNER_BOTTOM_LEFT, left, bottom);
    place(SK_CORNER_TOP_LEFT, left, top);
    place(SK_CORNER_TOP_RIGHT, right, top);
    place(SK_CORNER_BOTTOM_RIGHT, right, bottom);
}

void SkRegion_SetUVs(SkAttachment& region)
{
    const SkAtlasRegion* r = region.region;
    // With no atlas region the texture coordinates keep their former values.
    if (!r) return;
    // Page v grows downward: the image's top is v, its bottom v2.
    if (r->rotate) {
        // Stored turned clockwise: the image's left edge lies along the top.
        SetCorner(region.uvs, SK_CORNER_BOTTOM_LEFT, r->u, r->v);
        SetCorner(region.uvs, SK_CORNER_TOP_LEFT, r->u2, r->v);
        SetCorner(region.uvs, SK_CORNER_TOP_RIGHT, r->u2, r->v2);
        SetCorner(region.uvs, SK_CORNER_BOTTOM_RIGHT, r->u, r->v2);
    } else {
        SetCorner(region.uvs, SK_CORNER_BOTTOM_LEFT, r->u, r->v2);
        SetCorner(region.uvs, SK_CORNER_TOP_LEFT, r->u, r->v);
        SetCorner(region.uvs, SK_CORNER_TOP_RIGHT, r->u2, r->v);
        SetCorner(region.uvs, SK_CORNER_BOTTOM_RIGHT, r->u2, r->v2);
    }
}

void SkRegion_ComputeWorldVertices(const SkAttachment& region, const SkBone& bone, float* out8)
{
    for (int i = 0; i < 8; i += 2) {
        const float ox = region.offset[i], oy = region.offset[i + 1];
        out8[i] = bone.a * ox + bone.b * oy + bone.worldX;
        out8[i + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

void SkMesh_UpdateUVs(SkAttachment& mesh)
{
    // Sized to match regionUVs, so both arrays share the same index per vertex.
    mesh.meshUVs.assign(mesh.regionUVs.size(), 0.0f);
    const SkAtlasRegion* r = mesh.region;
    // These defaults describe a whole page, so a mesh without an atlas region gets its regionUVs
    // unchanged.
    float u = 0, v = 0, w = 1, h = 1;
    bool rotate = false;
    if (r) {
        u = r->u;
        v = r->v;
        w = r->u2 - r->u;
        h = r->v2 - r->v;
        rotate = r->rotate;
    }
    for (size_t i = 0; i + 1 < mesh.regionUVs.size(); i += 2) {
        const float ru = mesh.regionUVs[i], rv = mesh.regionUVs[i + 1];
        if (rotate) {
            // The same quarter turn as for a rotated region, for a point anywhere inside it: the
            // image's bottom-left (0, 1) lands on u, v and its top-left (0, 0) on u2, v.
            mesh.meshUVs[i] = u + (1 - rv) * w;
            mesh.meshUVs[i + 1] = v + ru * h;
        } else {
            mesh.meshUVs[i] = u + ru * w;
            mesh.meshUVs[i + 1] = v + rv * h;
        }
    }
}

int SkVertices_DeformLength(const SkAttachment& attachment)
{
    if (attachment.worldVerticesLength <= 0) return 0;
    const size_t n = attachment.vertices.size();
    // Weighted vertices hold x, y, weight per bone and a deform has no weight, hence two floats
    // for three: 4 vertices with 2 bones each hold 24 floats and take 16 offsets.
    return int(attachment.bones.empty() ? n : n / 3 * 2);
}

void SkVertices_ComputeWorldVertices(const SkAttachment& attachment, const SkSlot& slot,
                                     float* out)
{
    const int length = attachment.worldVerticesLength;
    const SkBone* bone = slot.bone;
    // A slot without a bone still fills the output, so the caller never reads values left unset.
    if (!bone) {
        for (int i = 0; i < length; ++i) out[i] = 0;
        return;
    }
    // The size must match as well as the attachment, since the loops below index the deform
    // without checking its end.
    const bool deformed = slot.deformAttachment == &attachment &&
                          slot.deform.size() == size_t(SkVertices_DeformLength(attachment));
    const float* deform = deformed ? slot.deform.data() : nullptr;
    if (attachment.bones.empty()) {
        for (int i = 0; i + 1 < length; i += 2) {
            float vx = attachment.vertices[i], vy = attachment.vertices[i + 1];
            if (deform) {
                vx += deform[i];
                vy += deform[i + 1];
            }
            out[i] = bone->a * vx + bone->b * vy + bone->worldX;
            out[i + 1] = bone->c * vx + bone->d * vy + bone->worldY;
        }
        return;
    }
    // Weighted: the reader checked every count and bone index.
    const auto& skeletonBones = bone->skeleton->bones;
    // Three cursors run side by side: b over counts and bone indices, v by 3 over x, y, weight, f
    // by 2 over the deform. With bones {2, 4, 7, 1, 4} the first vertex reads v 0 and 3 and f 0
    // and 2, the second starts at b 3, v 6 and f 4.
    size_t b = 0, v = 0, f = 0;
    for (int i = 0; i + 1 < length; i += 2) {
        float wx = 0, wy = 0;
        const int count = attachment.bones[b++];
        for (int k = 0; k < count; ++k, v += 3, f += 2) {
            const SkBone& weighted = *skeletonBones[attachment.bones[b++]];
            float vx = attachment.vertices[v], vy = attachment.vertices[v + 1];
            if (deform) {
                vx += deform[f];
                vy += deform[f + 1];
            }
            const float weight = attachment.vertices[v + 2];
            // Each x, y is relative to its own weighted bone. The sum is not divided by the total
            // weight, so weights that do not add up to 1 shift the vertex.
            wx += (weighted.a * vx + weighted.b * vy + weighted.worldX) * weight;
            wy += (weighted.c * vx + weighted.d * vy + weighted.worldY) * weight;
        }
        out[i] = wx;
        out[i + 1] = wy;
    }
}

std::unique_ptr<SkAttachment> SkAtlas_NewRegionAttachment(const SkAtlas& atlas,
                                                          const std::string& name,
                                                          const std::string& path)
{
    const SkAtlasRegion* region = atlas.FindRegion(path);
    if (!region) return nullptr;
    auto attachment = std::make_unique<SkAttachment>();
    attachment->kind = SK_ATTACHMENT_REGION;
    attachment->name = name;
    attachment->path = path;
    // A plain pointer that owns nothing: the atlas region has to outlive the attachment.
    attachment->region = region;
    // Must be set before the offsets are computed. At the original size one packed pixel becomes
    // one unit, and a trimmed image keeps its place.
    attachment->width = float(region->originalWidth);
    attachment->height = float(region->originalHeight);
    SkRegion_SetUVs(*attachment);
    SkRegion_UpdateOffset(*attachment);
    return attachment;
}
