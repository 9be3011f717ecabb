/*
 * Keeps the view, projection and world matrices and passes each change on to the device and to a
 * current shader. Setting a matrix or the viewport first flushes the vertex batch, so that
 * vertices already collected are drawn under the old state. The stored viewport size feeds the
 * half-pixel offset of projections set afterwards, so the viewport has to be set before the
 * projection for the offset to fit it. The dirty and no-culling flags are only held here; nothing
 * in the matrix code reads them.
 */
#include "Graphics/Transform.h"

#include <cstring>

#include "Graphics/Display_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Shader.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {

// The device's matrices (view, projection, world and the two products), the
// half-pixel switch with the viewport size it offsets by, and the dirty and
// no-culling flags.
struct TransformState {
    float matrices[5][16] = {};
    bool halfPixel = true;
    int viewportWidth = -1, viewportHeight = -1;
    bool transformsDirty = false;
    bool noCulling = false;
};

TransformState s_transform;

} // namespace

void Transform_GetMatrix(int slot, float* destination)
{
    if (slot < 0 || slot > 4) {
        std::memset(destination, 0, 16 * sizeof(float));
        return;
    }
    std::memcpy(destination, s_transform.matrices[slot], sizeof s_transform.matrices[slot]);
}

void Transform_SetMatrix(int slot, const float* source)
{
    // Slots 3 and 4 are products worked out below, so they can be read but not set.
    if (slot < 0 || slot > 2 || !GpuDevice_IsInstalled()) return;
    VertexBatch_Flush();
    float* m = s_transform.matrices[slot];
    std::memcpy(m, source, sizeof s_transform.matrices[slot]);
    if (slot == Transform_Projection && s_transform.halfPixel) {
        // Clip space is 2 units wide, so 1 / width is half a pixel: at 640x480, m[12] drops by
        // 1/640 and m[13] rises by 1/480. A later change of viewport or switch leaves a stored
        // projection as it is.
        m[12] = float(double(m[12]) - 1.0 / s_transform.viewportWidth);
        m[13] = float(double(m[13]) + 1.0 / s_transform.viewportHeight);
    }
    // This product has to come first, since the next one reads it.
    Mat4_Multiply(s_transform.matrices[Transform_WorldView], s_transform.matrices[Transform_World], s_transform.matrices[Transform_View]);
    Mat4_Multiply(s_transform.matrices[Transform_WorldViewProjection], s_transform.matrices[Transform_WorldView],
                  s_transform.matrices[Transform_Projection]);
    static const GpuTransformKind kKinds[3] = {GpuTransform_View, GpuTransform_Projection, GpuTransform_World};
    GpuDevice_Get()->SetTransform(kKinds[slot], m);
    // A current shader reads the matrices from its own uniform.
    if (Shader_Current()) Shader_SendMatrices();
    if (slot == Transform_Projection) Fog_UpdateRange();
}

void Transform_ResetAll()
{
    s_transform = TransformState{};
}

void Transform_SetHalfPixel(bool on)
{
    s_transform.halfPixel = on;
}

bool Transform_GetHalfPixel()
{
    return s_transform.halfPixel;
}

void Screen_SetViewport(int x, int y, int width, int height)
{
    if (!GpuDevice_IsInstalled()) return;
    VertexBatch_Flush();
    Display_MutableState().viewport = DisplayRect{x, y, width, height};
    s_transform.viewportWidth = width;
    s_transform.viewportHeight = height;
    GpuViewport v;
    v.x = x, v.y = y, v.width = width, v.height = height;
    GpuDevice_Get()->SetViewport(v);
}

void Screen_GetViewportSize(int& width, int& height)
{
    width = s_transform.viewportWidth;
    height = s_transform.viewportHeight;
}

void Graphics_MarkTransformsDirty()
{
    s_transform.transformsDirty = true;
}

bool Graphics_TransformsDirty()
{
    return s_transform.transformsDirty;
}

void Graphics_ClearTransformsDirty()
{
    s_transform.transformsDirty = false;
}

bool Sprite_GetNoCulling()
{
    return s_transform.noCulling;
}

void Sprite_SetNoCulling(bool on)
{
    s_transform.noCulling = on;
}
