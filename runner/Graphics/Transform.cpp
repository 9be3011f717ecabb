#include "Graphics/Transform.h"

#include <cstring>

#include "Graphics/Display_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Shader.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {
float s_matrices[5][16] = {};
bool s_halfPixel = true;
int s_viewportWidth = -1, s_viewportHeight = -1;
bool s_transformsDirty = false;
bool s_noCulling = false;
} // namespace

void Transform_GetMatrix(int slot, float* destination)
{
    if (slot < 0 || slot > 4) {
        std::memset(destination, 0, 16 * sizeof(float));
        return;
    }
    std::memcpy(destination, s_matrices[slot], sizeof s_matrices[slot]);
}

void Transform_SetMatrix(int slot, const float* source)
{
    if (slot < 0 || slot > 2 || !GpuDevice_IsInstalled()) return;
    VertexBatch_Flush();
    float* m = s_matrices[slot];
    std::memcpy(m, source, sizeof s_matrices[slot]);
    if (slot == Transform_Projection && s_halfPixel) {
        m[12] = float(double(m[12]) - 1.0 / s_viewportWidth);
        m[13] = float(double(m[13]) + 1.0 / s_viewportHeight);
    }
    Mat4_Multiply(s_matrices[Transform_WorldView], s_matrices[Transform_World], s_matrices[Transform_View]);
    Mat4_Multiply(s_matrices[Transform_WorldViewProjection], s_matrices[Transform_WorldView],
                  s_matrices[Transform_Projection]);
    static const GpuTransformKind kKinds[3] = {GpuTransform_View, GpuTransform_Projection, GpuTransform_World};
    GpuDevice_Get()->SetTransform(kKinds[slot], m);
    // A current shader reads the matrices from its own uniform.
    if (Shader_Current()) Shader_SendMatrices();
    if (slot == Transform_Projection) Fog_UpdateRange();
}

void Transform_ResetAll()
{
    std::memset(s_matrices, 0, sizeof s_matrices);
    s_halfPixel = true;
    s_viewportWidth = s_viewportHeight = -1;
    s_transformsDirty = false;
    s_noCulling = false;
}

void Transform_SetHalfPixel(bool on)
{
    s_halfPixel = on;
}

bool Transform_GetHalfPixel()
{
    return s_halfPixel;
}

void Screen_SetViewport(int x, int y, int width, int height)
{
    if (!GpuDevice_IsInstalled()) return;
    VertexBatch_Flush();
    Display_MutableState().viewport = DisplayRect{x, y, width, height};
    s_viewportWidth = width;
    s_viewportHeight = height;
    GpuViewport v;
    v.x = x, v.y = y, v.width = width, v.height = height;
    GpuDevice_Get()->SetViewport(v);
}

void Screen_GetViewportSize(int& width, int& height)
{
    width = s_viewportWidth;
    height = s_viewportHeight;
}

void Graphics_MarkTransformsDirty()
{
    s_transformsDirty = true;
}

bool Graphics_TransformsDirty()
{
    return s_transformsDirty;
}

void Graphics_ClearTransformsDirty()
{
    s_transformsDirty = false;
}

bool Sprite_GetNoCulling()
{
    return s_noCulling;
}

void Sprite_SetNoCulling(bool on)
{
    s_noCulling = on;
}
