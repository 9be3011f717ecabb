// draw_shape and collision_shape: one shape character at a time. Masks put
// on by draw_shape stay in the stencil across calls until a later shape's
// depth passes their clip depth or the sequence ends (id -2), so they are
// kept on a fixed-size stack with what is needed to draw them again.
#include <cmath>
#include <vector>

#include "Graphics/Colour_Device.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/Sprite_VectorDraw.h"
#include "Sprite/VectorShapes.h"
#include "Support/Geometry.h"

namespace {

constexpr int32_t kBegin = -1, kEnd = -2;

struct ShapeMask {
    int32_t sprite = -1;  // looked up again when redrawn: the sprite may be gone
    uint32_t id = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;
    VectorDrawParams params;
};

struct ShapeMaskState {
    VectorStateSave saved;
    ShapeMask stack[VectorShape_MaskCapacity];
    int count = 0;
};
ShapeMaskState s_shapes;

// Draws a stacked mask again (to take it out of the stencil).
void Redraw(const ShapeMask& m)
{
    CSprite* sprite = Sprite_Get(m.sprite);
    if (!sprite) return;
    const VectorItem* item = sprite->FindVectorItem(m.id);
    if (!item) return;
    VectorDrawParams p = m.params;
    p.fringe = false;
    Sprite_VectorSolidTexture(*sprite, p);
    sprite->DrawVectorShape(*item, p);
}

void ShapeMatrix(float* out, float x, float y, float xscale, float yscale, float angle)
{
    float s[16], r[16], t[16], a[16];
    Mat4_BuildScaling(s, 0.05f * xscale, 0.05f * yscale, 1);
    Mat4_BuildRotationZ(r, angle);
    Mat4_BuildTranslation(t, x, y, 0);
    Mat4_Multiply(a, s, r);
    Mat4_Multiply(out, a, t);
}

} // namespace

void Sprite_ResetShapeMasks()
{
    s_shapes = ShapeMaskState{};
}

int Sprite_ShapeMaskCount()
{
    return s_shapes.count;
}

void CSprite::DrawShape(int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour, uint32_t addColour, float alpha)
{
    if (id == kBegin) {
        s_shapes.saved = VectorState_Save();
        return;
    }
    if (id == kEnd) {
        if (s_shapes.count > 0) {
            VectorState_MaskWrite(false);
            for (int i = 0; i < s_shapes.count; ++i) Redraw(s_shapes.stack[i]);
        }
        s_shapes.count = 0;
        VectorState_Restore(s_shapes.saved, false);
        return;
    }
    const VectorItem* item = id < 0 ? nullptr : FindVectorItem(uint32_t(id));
    if (!item || item->kind != VectorItem_Shape) return;
    const VectorStateSave samplers = VectorState_Save();

    float m[16];
    ShapeMatrix(m, x, y, xscale, yscale, angle);
    VectorDrawParams p;
    Sprite_VectorSetMatrix(p, m);
    Sprite_VectorColours(p, colour, alpha);
    Sprite_VectorGradientMatrix(p.gradientMatrix);
    Sprite_VectorSolidTexture(*this, p);
    const uint32_t add = Colour_ToD3DFloat(addColour, alpha);
    for (int i = 0; i < 4; ++i) {
        p.multiply[i] = 255;
        p.add[i] = int32_t(add >> (8 * i) & 0xFF);
        p.fringeAdd[i] = i == 3 ? 0 : p.add[i];
    }

    // Masks whose clip depth this shape passes come off first.
    for (int i = 0; i < s_shapes.count;) {
        if (s_shapes.stack[i].clipDepth >= depth) {
            ++i;
            continue;
        }
        VectorState_MaskWrite(false);
        Redraw(s_shapes.stack[i]);
        for (int k = i + 1; k < s_shapes.count; ++k) s_shapes.stack[k - 1] = s_shapes.stack[k];
        --s_shapes.count;
        VectorState_MaskTest(uint32_t(s_shapes.count), s_shapes.saved);
    }
    const bool isMask = clipDepth >= 1;
    if (isMask) {
        // A full stack takes no more masks: the shape could never be taken
        // out of the stencil again, so it is not drawn at all.
        if (s_shapes.count >= VectorShape_MaskCapacity) return;
        s_shapes.stack[s_shapes.count++] = ShapeMask{m_index, uint32_t(id), depth, clipDepth, p};
        VectorState_MaskWrite(true);
    }
    if (s_shapes.count == 0) CGpuState::SetRenderState(GpuRS_Stencil, 0);
    p.fringe = !isMask && Draw_GetVectorAntialias();
    p.fringeScale = p.fringe ? Sprite_VectorFringeScale(m) : 1.0f;
    DrawVectorShape(*item, p);
    if (isMask) VectorState_MaskTest(uint32_t(s_shapes.count), s_shapes.saved);
    VectorState_RestoreSamplers(samplers);
}

bool CSprite::VectorShapeContains(int32_t id, float x, float y, float angle, float xscale, float yscale, float px,
                                  float py) const
{
    const VectorItem* item = id < 0 ? nullptr : FindVectorItem(uint32_t(id));
    if (!item || item->kind != VectorItem_Shape) return false;
    float m[16];
    ShapeMatrix(m, x, y, xscale, yscale, angle);
    for (const VectorSubshape& sub : item->subshapes)
        for (const VectorMesh& mesh : sub.meshes) {
            if (mesh.fillStyle < 0 || mesh.fillTriangles.empty()) continue;
            const size_t n = mesh.fillVertices.size() < VectorDraw_MaxPoints ? mesh.fillVertices.size()
                                                                              : VectorDraw_MaxPoints;
            std::vector<VectorPoint> at(n);
            for (size_t i = 0; i < n; ++i) {
                const VectorPoint v = mesh.fillVertices[i];
                at[i] = {v.x * m[0] + v.y * m[4] + m[12], v.x * m[1] + v.y * m[5] + m[13]};
            }
            for (size_t k = 0; k + 2 < mesh.fillTriangles.size(); k += 3) {
                const uint16_t a = mesh.fillTriangles[k], b = mesh.fillTriangles[k + 1],
                               c = mesh.fillTriangles[k + 2];
                if (a >= n || b >= n || c >= n) continue;
                if (Geometry_PointInTriangle(px, py, at[a].x, at[a].y, at[b].x, at[b].y, at[c].x, at[c].y))
                    return true;
            }
        }
    return false;
}
