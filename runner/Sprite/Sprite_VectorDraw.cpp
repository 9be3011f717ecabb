// Drawing vector frames: every display object of the frame, its shape's
// fills and strokes as triangle lists in the vertex batch, the optional
// anti-aliasing fringe pushed a fixed number of screen pixels outward, and
// clip depths done with the stencil buffer (a mask increments the stencil
// where it covers; later objects draw where it equals the number of masks).
#include <cmath>
#include <vector>

#include "Debug/Console.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Shader.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_VectorDraw.h"
#include "Sprite/VectorShapes.h"

namespace {

constexpr int kTriangleList = 4;
// Both limits keep a reservation within 65535 vertices: 10922 * 6 = 65532 and 21845 * 3 = 65535.
constexpr uint32_t kMaxFringeEdges = 10922;  // 6 vertices each in one reservation
constexpr uint32_t kMaxTriangles = 21845;    // 3 vertices each

struct V16 {
    float x, y, z;
    uint32_t colour;
};
struct V24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Put advances by 16 or 24 bytes and Reserve passes the same figures to the batch, so padding in
// either struct would misplace every vertex after the first.
static_assert(sizeof(V16) == 16 && sizeof(V24) == 24);

// Scratch for the transformed points of one mesh and their fringe points,
// VectorDraw_MaxPoints each (every 16-bit index reaches a point), made by
// the first Transform: a program that draws no vector frame never pays for
// them.
struct MeshScratch {
    std::vector<VectorPoint> inner;
    std::vector<VectorPoint> outer;
};
// Shared by all meshes and overwritten by each Transform, so a fill has to be emitted before the
// stroke of the same mesh is transformed.
MeshScratch s_mesh;

// A 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    VectorPoint Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

// Takes the x and y part of a 4x4 matrix for row vectors, where elements 12 and 13 hold the
// translation. Depth and perspective terms are dropped.
Affine FromMat4(const float* m)
{
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

// The product applies m first and n second.
Affine Times(const float* m, const float* n)
{
    float r[16];
    Mat4_Multiply(r, m, n);
    return FromMat4(r);
}

// Clamps each channel to 0 to 255 before packing, so 300 becomes 255 and -5 becomes 0 instead of
// spilling into the neighbouring byte. Channel 0 lands in the lowest byte.
uint32_t Pack(const int64_t ch[4])
{
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const int64_t v = ch[i] < 0 ? 0 : ch[i] > 255 ? 255 : ch[i];
        out |= uint32_t(v) << (8 * i);
    }
    return out;
}

// Inner and outer (fringe) colours of a solid colour (0xAARRGGBB).
void SolidColours(uint32_t colour, const VectorDrawParams& p, uint32_t* inner, uint32_t* outer)
{
    // Multipliers and adds come from the data as any 32-bit value: the
    // sums are taken in 64 bits before they are clamped.
    int64_t in[4], out[4];
    // Channel 0 is the lowest byte, blue, and channel 3 is alpha. A factor of 256 means one: a
    // channel of 255 with draw 255 gives 65025 >> 8 = 254, a multiply of 256 keeps 254, and the
    // add comes last.
    for (int i = 0; i < 4; ++i) {
        const int64_t c = int64_t(colour >> (8 * i) & 0xFF);
        in[i] = (((c * p.draw[i]) >> 8) * p.multiply[i] >> 8) + p.add[i];
        // The alpha of drawClear and of fringeAdd is 0 for sprites drawn by DrawVectorObject, so
        // the outer edge ends fully transparent with the same red, green and blue factors as the
        // inside.
        out[i] = (((c * p.drawClear[i]) >> 8) * p.multiply[i] >> 8) + p.fringeAdd[i];
    }
    *inner = Pack(in);
    *outer = Pack(out);
}

// Same blend as SolidColours without a fill colour, because the texture supplies it: multiply 256
// with draw 255 gives 255.
void TexturedColours(const VectorDrawParams& p, uint32_t* inner, uint32_t* outer)
{
    int64_t in[4], out[4];
    for (int i = 0; i < 4; ++i) {
        in[i] = (int64_t(p.multiply[i]) * p.draw[i] >> 8) + p.add[i];
        out[i] = (int64_t(p.multiply[i]) * p.drawClear[i] >> 8) + p.fringeAdd[i];
    }
    *inner = Pack(in);
    *outer = Pack(out);
}

// What one fill or stroke is drawn with.
struct Paint {
    PlatformTexture* texture = nullptr;  // null: untextured (white)
    bool textured = false;               // per-vertex coordinates from uv
    bool constantUv = false;             // textured solid
    float u = 0, v = 0;
    // Takes a point in shape coordinates, not screen coordinates, to a texture coordinate; used
    // only when textured is set.
    Affine uv;
    uint32_t inner = 0, outer = 0;
};

// Writes the triangles of one fill or stroke from the points Transform left in s_mesh. It holds a
// reference to the paint, which must outlive it, and gives every vertex the same depth.
struct Emitter {
    const Paint& paint;
    float z;

    uint32_t Format() const { return paint.textured || paint.constantUv ? 24 : 16; }
    PlatformTexture* Texture() const
    {
        return paint.textured || paint.constantUv ? paint.texture : TextureList_GetWhite();
    }
    void* Reserve(uint32_t n) const { return VertexBatch_Reserve(kTriangleList, Texture(), Format(), n); }
    // One vertex at screen point s, from shape point (sx, sy).
    void Put(uint8_t*& at, VectorPoint s, float sx, float sy, uint32_t colour) const
    {
        // The cursor is passed by reference and moves on by one vertex, so a run of calls fills a
        // reservation in order. The calls have to add up to the number of vertices reserved.
        if (Format() == 16) {
            *reinterpret_cast<V16*>(at) = V16{s.x, s.y, z, colour};
            at += 16;
            return;
        }
        float u = paint.u, v = paint.v;
        if (paint.textured) {
            const VectorPoint t = paint.uv.Apply(sx, sy);
            u = t.x;
            v = t.y;
        }
        *reinterpret_cast<V24*>(at) = V24{s.x, s.y, z, colour, u, v};
        at += 24;
    }

    // Each pair of indices is an edge that becomes a quad of two triangles between the inner and
    // outer points, its colour fading from paint.inner to paint.outer. Long lists are split into
    // several reservations: 25000 edges go out as 10922, 10922 and 3156.
    void Fringe(const std::vector<uint16_t>& edges, const std::vector<VectorPoint>& points,
                const std::vector<VectorPoint>& offsets, float scale) const
    {
        const uint32_t count = uint32_t(edges.size() / 2);
        for (uint32_t first = 0; first < count; first += kMaxFringeEdges) {
            const uint32_t n = count - first < kMaxFringeEdges ? count - first : kMaxFringeEdges;
            auto* at = static_cast<uint8_t*>(Reserve(n * 6));
            for (uint32_t e = first; e < first + n; ++e) {
                const uint16_t i = edges[e * 2], j = edges[e * 2 + 1];
                const VectorPoint pi = points[i], pj = points[j];
                // The moved shape points serve only for texture coordinates; screen positions come
                // from s_mesh.outer. The scale must be the fringeScale that Transform used, or
                // texture and outline would drift apart.
                const float oix = pi.x + scale * offsets[i].x, oiy = pi.y + scale * offsets[i].y;
                const float ojx = pj.x + scale * offsets[j].x, ojy = pj.y + scale * offsets[j].y;
                Put(at, s_mesh.inner[i], pi.x, pi.y, paint.inner);
                Put(at, s_mesh.inner[j], pj.x, pj.y, paint.inner);
                Put(at, s_mesh.outer[i], oix, oiy, paint.outer);
                Put(at, s_mesh.outer[i], oix, oiy, paint.outer);
                Put(at, s_mesh.inner[j], pj.x, pj.y, paint.inner);
                Put(at, s_mesh.outer[j], ojx, ojy, paint.outer);
            }
        }
    }

    // Positions come from the transformed scratch, texture coordinates from the untransformed
    // points under the same index. Lists longer than one reservation are split on whole triangles,
    // so no triangle is spread over two blocks.
    void Triangles(const std::vector<uint16_t>& indices, const std::vector<VectorPoint>& points) const
    {
        const uint32_t count = uint32_t(indices.size() / 3);
        for (uint32_t first = 0; first < count; first += kMaxTriangles) {
            const uint32_t n = count - first < kMaxTriangles ? count - first : kMaxTriangles;
            auto* at = static_cast<uint8_t*>(Reserve(n * 3));
            for (uint32_t k = first * 3; k < (first + n) * 3; ++k) {
                const VectorPoint& p = points[indices[k]];
                Put(at, s_mesh.inner[indices[k]], p.x, p.y, paint.inner);
            }
        }
    }
};

// Transforms the points (and their fringe points) into the scratch arrays.
// Fills with too many are refused after the console message; strokes use
// the first points only (16-bit indices reach no further).
bool Transform(const VectorDrawParams& p, const std::vector<VectorPoint>& points,
               const std::vector<VectorPoint>& offsets, bool fringe, bool stroke)
{
    // Refusing here protects the scratch arrays, which have room for VectorDraw_MaxPoints points
    // and no more.
    if (!stroke && points.size() > VectorDraw_MaxPoints) {
        Console_Debug()->Output("%s", VectorDraw_TooManyVerts);
        return false;
    }
    if (s_mesh.inner.empty()) {
        s_mesh.inner.resize(VectorDraw_MaxPoints);
        s_mesh.outer.resize(VectorDraw_MaxPoints);
    }
    const Affine m{p.a, p.b, p.c, p.d, p.tx, p.ty};
    const size_t n = points.size() < VectorDraw_MaxPoints ? points.size() : VectorDraw_MaxPoints;
    for (size_t i = 0; i < n; ++i) s_mesh.inner[i] = m.Apply(points[i].x, points[i].y);
    // Without a fringe the outer array keeps whatever an earlier mesh left in it, so Fringe may be
    // called only under the same flag.
    if (!fringe) return true;
    if (!stroke && offsets.size() > VectorDraw_MaxPoints) {
        Console_Debug()->Output("%s", VectorDraw_TooManyFringeVerts);
        return false;
    }
    const size_t k = offsets.size() < VectorDraw_MaxPoints ? offsets.size() : VectorDraw_MaxPoints;
    for (size_t i = 0; i < k; ++i) {
        const float ox = p.fringeScale * offsets[i].x, oy = p.fringeScale * offsets[i].y;
        // An offset is a direction, so it goes through the linear part of the matrix without the
        // translation. With a = d = 2, b = c = 0, a fringe scale of 0.5 and offset (1, 0), the
        // outer point lies 2 * 0.5 * 1 = 1 to the right of the inner one.
        s_mesh.outer[i] = {s_mesh.inner[i].x + p.a * ox + p.c * oy, s_mesh.inner[i].y + p.b * ox + p.d * oy};
    }
    return true;
}

void SetAddress(uint32_t mode)
{
    CGpuState::SetSamplerState(0, GpuSS_AddressU, mode);
    CGpuState::SetSamplerState(0, GpuSS_AddressV, mode);
}

// A solid normally goes out as 16-byte vertices on the white texture. When
// Sprite_VectorSolidTexture has supplied a page texture, it becomes 24-byte vertices that all
// carry one fixed texture coordinate.
void SolidPaint(const VectorDrawParams& p, uint32_t colour, Paint& paint)
{
    SolidColours(colour, p, &paint.inner, &paint.outer);
    if (p.texturedSolids && p.solidTexture) {
        paint.texture = p.solidTexture;
        paint.constantUv = true;
        paint.u = p.solidU;
        paint.v = p.solidV;
    }
}

} // namespace

// Null when the index is out of range, the entry is missing or its page has no texture. The item
// can be set even when the result is null, so callers test the result before they use the item.
TextureEntry* Sprite_VectorEntryTexture(const CSprite& sprite, int32_t index, const TexturePageItem** item)
{
    *item = nullptr;
    if (index < 0 || !sprite.m_frameEntries || index >= sprite.m_frameEntryCount) return nullptr;
    const TexturePageItem* e = sprite.m_frameEntries[index];
    if (!e) return nullptr;
    *item = e;
    TextureEntry* t = TextureList_GetEntry(e->Get(TexturePageItem::TextureId));
    return t && t->texture ? t : nullptr;
}

// Draws each mesh's fill and then its stroke, so lines lie over their own fill. For each of them
// the order is fixed: transform the points, choose the paint, emit the fringe if wanted, emit the
// triangles. Items that are not shapes draw nothing.
void CSprite::DrawVectorShape(const VectorItem& item, const VectorDrawParams& p)
{
    if (item.kind != VectorItem_Shape || !m_vector) return;
    const float z = Draw_GetDepth();
    for (const VectorSubshape& sub : item.subshapes) {
        bool endSubshape = false;
        for (const VectorMesh& mesh : sub.meshes) {
            if (endSubshape) break;
            if (mesh.fillStyle >= 0 && !mesh.fillTriangles.empty()) {
                // A fill that is refused takes the stroke of the same mesh with it.
                if (!Transform(p, mesh.fillVertices, mesh.fillFringeOffsets, p.fringe, false)) continue;
                const VectorFillStyle& style = sub.fills[size_t(mesh.fillStyle)];
                Paint paint;
                bool draw = true;
                if (style.type == VectorFill_Solid) {
                    SolidPaint(p, style.colour, paint);
                } else if (style.type == VectorFill_Gradient) {
                    TexturedColours(p, &paint.inner, &paint.outer);
                    paint.textured = true;
                    // A negative entry index means the gradient has a texture of its own;
                    // otherwise its colours sit in a rectangle of a shared page and the
                    // coordinates must be squeezed into it.
                    if (style.entryIndex < 0) {
                        paint.texture = style.texture;
                        paint.uv = Times(style.matrix, p.gradientMatrix);
                        draw = paint.texture != nullptr;
                    } else {
                        const TexturePageItem* e = nullptr;
                        TextureEntry* t = Sprite_VectorEntryTexture(*this, style.entryIndex, &e);
                        // A missing page texture ends this subshape, the strokes of its remaining
                        // meshes included; the next subshape is still drawn.
                        if (!t) {
                            endSubshape = true;
                            break;
                        }
                        float s[16], tr[16], st[16], g[16], all[16];
                        // Scaling by the size less one texel keeps 0 to 1 inside the entry. For X
                        // = 10, Width = 257 and a page 1024 wide, u runs from 10/1024 to 266/1024,
                        // the last texel of the entry and not its neighbour.
                        Mat4_BuildScaling(s, float(e->Get(TexturePageItem::Width) - 1) * t->texelWidth,
                                          float(e->Get(TexturePageItem::Height) - 1) * t->texelHeight, 1);
                        Mat4_BuildTranslation(tr, float(e->Get(TexturePageItem::X)) * t->texelWidth,
                                              float(e->Get(TexturePageItem::Y)) * t->texelHeight, 0);
                        Mat4_Multiply(st, s, tr);
                        Mat4_Multiply(g, style.matrix, p.gradientMatrix);
                        // Applied from left to right: the style's matrix, the gradient square to 0
                        // to 1, then the entry's place on the page.
                        Mat4_Multiply(all, g, st);
                        paint.texture = t->texture;
                        paint.uv = FromMat4(all);
                    }
                    SetAddress(1);
                } else if (style.type == VectorFill_Bitmap) {
                    TexturedColours(p, &paint.inner, &paint.outer);
                    paint.textured = true;
                    const VectorItem* bitmap = style.bitmapItem >= 0 ? &m_vector->items[size_t(style.bitmapItem)]
                                                                     : nullptr;
                    // Clearing draw skips only the fill; the stroke of this mesh is still drawn.
                    if (!bitmap || bitmap->kind != VectorItem_Bitmap) {
                        draw = false;
                    } else if (bitmap->entryIndex < 0) {
                        TextureEntry* t = TextureList_GetEntry(bitmap->textureId);
                        draw = t && t->texture;
                        if (draw) {
                            float s[16];
                            // The style's matrix gives coordinates in bitmap pixels, and the texel
                            // size turns them into texture coordinates.
                            Mat4_BuildScaling(s, t->texelWidth, t->texelHeight, 1);
                            paint.texture = t->texture;
                            paint.uv = Times(style.matrix, s);
                        }
                    } else {
                        const TexturePageItem* e = nullptr;
                        TextureEntry* t = Sprite_VectorEntryTexture(*this, bitmap->entryIndex, &e);
                        if (!t) {
                            endSubshape = true;
                            break;
                        }
                        // The page may store the bitmap at another size. A bitmap 200 wide stored
                        // 100 wide gives sx = 0.5; with X = 30, pixel 200 becomes (200 + 30 / 0.5)
                        // * 0.5 = 130 texels, which is the entry's right edge at 30 + 100.
                        const float sx = bitmap->width > 0 ? float(e->Get(TexturePageItem::Width)) / float(bitmap->width) : 1.0f;
                        const float sy = bitmap->height > 0 ? float(e->Get(TexturePageItem::Height)) / float(bitmap->height) : 1.0f;
                        float tr[16], s[16], ts[16], all[16];
                        // The page position is divided by the ratio because the scaling that
                        // follows multiplies it again.
                        Mat4_BuildTranslation(tr, float(e->Get(TexturePageItem::X)) / sx,
                                              float(e->Get(TexturePageItem::Y)) / sy, 0);
                        Mat4_BuildScaling(s, sx * t->texelWidth, sy * t->texelHeight, 1);
                        Mat4_Multiply(ts, tr, s);
                        Mat4_Multiply(all, style.matrix, ts);
                        paint.texture = t->texture;
                        paint.uv = FromMat4(all);
                    }
                    SetAddress(style.bitmapKind == 0 || style.bitmapKind == 2 ? 0 : 1);
                } else {
                    draw = false;
                }
                if (draw) {
                    // The emitter reads s_mesh, which still holds this fill's points; the stroke
                    // below overwrites them.
                    const Emitter out{paint, z};
                    if (p.fringe) out.Fringe(mesh.fillFringeEdges, mesh.fillVertices, mesh.fillFringeOffsets,
                                             p.fringeScale);
                    out.Triangles(mesh.fillTriangles, mesh.fillVertices);
                }
            }
            if (mesh.lineStyle >= 0 && !mesh.strokeTriangles.empty()) {
                // The result can be ignored: a stroke is cut to the scratch size instead of being
                // refused, so Transform returns true for it.
                Transform(p, mesh.strokeVertices, mesh.strokeFringeOffsets, p.fringe, true);
                Paint paint;
                SolidPaint(p, sub.lineColours[size_t(mesh.lineStyle)], paint);
                const Emitter out{paint, z};
                if (p.fringe)
                    out.Fringe(mesh.strokeFringeEdges, mesh.strokeVertices, mesh.strokeFringeOffsets, p.fringeScale);
                out.Triangles(mesh.strokeTriangles, mesh.strokeVertices);
            }
        }
    }
}

// Finds how many shape units make up the wanted fringe width on screen. It projects the origin and
// a unit step along each axis, takes the longer step in pixels and divides the antialias level by
// it. If one unit covers 0.05 pixels, level 1 gives 1 / 0.05 = 20 units.
float Sprite_VectorFringeScale(const float* matrix)
{
    float wvp[16], pm[16];
    Transform_GetMatrix(Transform_WorldViewProjection, wvp);
    Mat4_Multiply(pm, matrix, wvp);
    const float z = Draw_GetDepth();
    int width = 0, height = 0;
    Screen_GetViewportSize(width, height);
    VectorPoint q[3];
    const float in[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int k = 0; k < 3; ++k) {
        const float x = in[k][0], y = in[k][1];
        const float px = x * pm[0] + y * pm[4] + z * pm[8] + pm[12];
        const float py = x * pm[1] + y * pm[5] + z * pm[9] + pm[13];
        const float pw = x * pm[3] + y * pm[7] + z * pm[11] + pm[15];
        // A point with w = 0 has no projection and is put at the origin to avoid the division.
        q[k] = pw != 0.0f ? VectorPoint{px / pw * float(width), py / pw * float(height)} : VectorPoint{0, 0};
    }
    const float l1 = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y);
    const float l2 = std::hypot(q[2].x - q[0].x, q[2].y - q[0].y);
    // Clip space runs from -1 to 1, two units across the viewport, so the lengths are halved to
    // give pixels.
    const float s = 0.5f * (l1 > l2 ? l1 : l2);
    const float level = float(Draw_GetVectorAntialiasLevel());
    // A degenerate or non-finite projection falls back to the plain level, which keeps the
    // division valid.
    return s > 0.0f && std::isfinite(s) ? level / s : level;
}

// Picks the same six elements as FromMat4 and leaves the colours and fringe settings in p alone.
void Sprite_VectorSetMatrix(VectorDrawParams& p, const float* m)
{
    p.a = m[0];
    p.b = m[1];
    p.c = m[4];
    p.d = m[5];
    p.tx = m[12];
    p.ty = m[13];
}

// Draws one display object: its own matrix first, then the sprite's. The settings are copied from
// base, so one object's matrix and colour transform never reach the next. An absent object or an
// item index beyond the list draws nothing.
void CSprite::DrawVectorObject(const VectorDisplayObject& object, const float* spriteMatrix,
                               const VectorDrawParams& base, bool fringe)
{
    if (!object.present || !m_vector || object.item >= m_vector->items.size()) return;
    float m[16];
    Mat4_Multiply(m, object.matrix, spriteMatrix);
    VectorDrawParams p = base;
    Sprite_VectorSetMatrix(p, m);
    p.fringe = fringe;
    // The scale is measured with the combined matrix, so the fringe keeps its screen width when
    // the object or the sprite is scaled.
    p.fringeScale = fringe ? Sprite_VectorFringeScale(m) : 1.0f;
    Sprite_VectorSolidTexture(*this, p);
    // The object's colour transform comes red, green, blue, alpha.
    constexpr int kOrder[4] = {2, 1, 0, 3};
    // Channels here run blue, green, red, alpha from the lowest byte up, so channel 0 takes the
    // object's value 2 and channel 2 its value 0.
    for (int i = 0; i < 4; ++i) {
        p.multiply[i] = object.multiply[kOrder[i]];
        p.add[i] = object.add[kOrder[i]];
        // The fringe fades out to transparent whatever the alpha add.
        p.fringeAdd[i] = i == 3 ? 0 : object.add[kOrder[i]];
    }
    DrawVectorShape(m_vector->items[object.item], p);
}

// Only with a current shader do solids take the sprite's own page texture, at the top left corner
// of entry 0. Otherwise the fields are reset here and SolidPaint stays with the white texture.
void Sprite_VectorSolidTexture(const CSprite& sprite, VectorDrawParams& p)
{
    p.texturedSolids = false;
    p.solidTexture = nullptr;
    if (!Shader_Current()) return;
    const TexturePageItem* e = nullptr;
    TextureEntry* t = Sprite_VectorEntryTexture(sprite, 0, &e);
    if (!t) return;
    p.texturedSolids = true;
    p.solidTexture = t->texture;
    p.solidU = float(e->Get(TexturePageItem::X)) * t->texelWidth;
    p.solidV = float(e->Get(TexturePageItem::Y)) * t->texelHeight;
}

// Splits the draw colour into channels. drawClear is the same colour with alpha 0, which makes the
// outer fringe vertices fade out without changing hue.
void Sprite_VectorColours(VectorDrawParams& p, uint32_t colour, float alpha)
{
    const uint32_t d = Colour_ToD3DFloat(colour, alpha);
    for (int i = 0; i < 4; ++i) {
        p.draw[i] = int32_t(d >> (8 * i) & 0xFF);
        p.drawClear[i] = i == 3 ? 0 : p.draw[i];
    }
}

// Maps the gradient square from -16384 to 16384 onto 0 to 1: -16384 / 32768 + 0.5 = 0 and 16384 /
// 32768 + 0.5 = 1.
void Sprite_VectorGradientMatrix(float* out)
{
    float s[16], t[16];
    Mat4_BuildScaling(s, 1.0f / 32768.0f, 1.0f / 32768.0f, 1);
    Mat4_BuildTranslation(t, 0.5f, 0.5f, 0);
    Mat4_Multiply(out, s, t);
}

// Builds the sprite's matrix, then walks the frame's objects in list order while keeping the stack
// of open clip masks. Nothing returns between saving and restoring the state, so the stencil
// settings changed on the way do not outlive the call.
void CSprite::DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha)
{
    if (!m_vector || m_vector->items.empty() || m_vector->timeline.frames.empty()) return;
    const VectorStateSave saved = VectorState_Save();
    const int32_t k = Sprite_WrapFrame(frame, int32_t(m_vector->timeline.frames.size()));
    VectorDrawParams base;
    Sprite_VectorColours(base, colour, alpha);
    Sprite_VectorGradientMatrix(base.gradientMatrix);
    float t1[16], s[16], r[16], t2[16], a[16], b[16], sprite[16];
    // Shapes are in twentieths of a pixel. With origin 16 the shift is -320, so a shape point at
    // 400 becomes 80, then 80 * 0.05 = 4 pixels at scale 1, which lands at x + 4 without rotation.
    // The origin goes to zero first, so scaling and rotation turn around it.
    Mat4_BuildTranslation(t1, -xOrigin * 20.0f, -yOrigin * 20.0f, 0);
    Mat4_BuildScaling(s, 0.05f * xscale, 0.05f * yscale, 1);
    Mat4_BuildRotationZ(r, angle);
    Mat4_BuildTranslation(t2, x, y, 0);
    Mat4_Multiply(a, t1, s);
    Mat4_Multiply(b, a, r);
    Mat4_Multiply(sprite, b, t2);

    const bool fringe = Draw_GetVectorAntialias();
    // Points at objects of the frame, which stay in place during the loop; nothing here is owned.
    std::vector<const VectorDisplayObject*> masks;
    for (const VectorDisplayObject& o : m_vector->timeline.frames[size_t(k)].objects) {
        for (size_t i = 0; i < masks.size();) {
            // A mask covers later objects up to and including its clipDepth: with clipDepth 7 it
            // still clips depth 7 and is closed when depth 8 arrives. This relies on the objects
            // being listed by rising depth.
            if (masks[i]->clipDepth >= o.depth) {
                ++i;
                continue;
            }
            // Closing a mask draws its shape a second time with mask writing reversed, to take its
            // coverage out of the stencil. The index stays put after the erase because the next
            // mask has moved into its place.
            VectorState_MaskWrite(false);
            DrawVectorObject(*masks[i], sprite, base, false);
            masks.erase(masks.begin() + ptrdiff_t(i));
            VectorState_MaskTest(uint32_t(masks.size()), saved);
        }
        const bool isMask = o.clipDepth > 0;
        // The mask is counted before it is drawn and the test set after it, so what follows must
        // match the full count: inside two nested masks, a stencil value of 2.
        if (isMask) {
            masks.push_back(&o);
            VectorState_MaskWrite(true);
        }
        if (masks.empty()) CGpuState::SetRenderState(GpuRS_Stencil, 0);
        // Masks are drawn without a fringe both here and when they are closed, so the two passes
        // cover the same pixels.
        DrawVectorObject(o, sprite, base, !isMask && fringe);
        if (isMask) VectorState_MaskTest(uint32_t(masks.size()), saved);
    }
    // Masks still open at the end of the frame are taken out as well, so their coverage does not
    // clip what is drawn next.
    for (const VectorDisplayObject* m : masks) {
        VectorState_MaskWrite(false);
        DrawVectorObject(*m, sprite, base, false);
    }
    VectorState_Restore(saved, true);
}

// Draws whole, unrotated copies of the frame in a grid, one DrawVector call each, starting at or
// before the region's edge. Copies are not cut at the region's border.
void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                              float regionX, float regionY, float regionWidth, float regionHeight, uint32_t colour,
                              float alpha)
{
    // A zero scale would make the tile size zero, and the wrap and the tile counts divide by it.
    if (xscale == 0.0f || yscale == 0.0f) return;
    const float tw = std::fabs(xscale) * float(m_width), th = std::fabs(yscale) * float(m_height);
    if (tw <= 0.0f || th <= 0.0f) return;
    float ox = float(m_xOrigin) * xscale, oy = float(m_yOrigin) * yscale;
    // A mirrored sprite has a negative origin offset. With width 64, origin 16 and scale -1 it
    // goes from -16 to 48, and the mirrored tile then covers 0 to 64.
    if (ox < 0) ox += tw;
    if (oy < 0) oy += th;
    const float rx = tileX ? regionX : 0.0f, ry = tileY ? regionY : 0.0f;
    // Rounding down keeps the result from 0 up to m for negative values too: -10 with a tile of 64
    // gives 54.
    auto wrap = [](float v, float m) { return m <= 0.0f ? v : v - std::floor(v / m) * m; };
    float fx = wrap(x - rx - ox, tw), fy = wrap(y - ry - oy, th);
    // For x = 100, tile 64 and region and origin at 0, the wrap gives 36 and the first tile starts
    // at -28, so no gap is left at the edge.
    if (fx > 0) fx -= tw;
    if (fy > 0) fy -= th;
    // The extra tile makes up for that shift: a region 200 wide with tiles of 64 needs ceil(3.125)
    // + 1 = 5 columns, starting at -28 and ending at 292.
    const double cols = tileX ? std::ceil(double(regionWidth) / tw) + 1 : 1;
    const double rows = tileY ? std::ceil(double(regionHeight) / th) + 1 : 1;
    // Written as a negated test so that a NaN count is refused too, along with grids too large for
    // an int.
    if (!(cols * rows <= 2147483647.0)) return;
    for (int i = 0; i < int(rows); ++i)
        for (int j = 0; j < int(cols); ++j)
            DrawVector(frame, float(m_xOrigin), float(m_yOrigin), float(j) * tw + ox + rx + fx,
                       float(i) * th + oy + ry + fy, xscale, yscale, 0, colour, alpha);
}
