#include <cstring>

#include "Graphics/Display_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Mat4.h"
#include "Graphics/Shader.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {

struct ClearVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(ClearVertex) == 16);

// Some drivers clear wrongly, so the view port is covered with a quad
// drawn through the normal pipeline instead, with every matrix at identity.
void ManualClear(uint32_t argb, float depth, uint32_t flags)
{
    float saved[3][16];
    for (int slot = 0; slot < 3; ++slot) Transform_GetMatrix(slot, saved[slot]);
    // The quad is drawn without the game's shader, which comes back after.
    ShaderRecord* shader = Shader_Pending();
    if (shader && shader->hasError) shader = nullptr;  // already reported when chosen
    if (Shader_Current() || shader) {
        Shader_SetPending(nullptr);
        Shader_Apply();
    }
    CGpuState::Push();
    CGpuState::SetRenderState(GpuRS_DepthTest, 1);
    CGpuState::SetRenderState(GpuRS_DepthFunc, 8);
    CGpuState::SetRenderState(GpuRS_Blend, 0);
    CGpuState::SetRenderState(GpuRS_AlphaTest, 0);
    CGpuState::SetRenderState(GpuRS_Lighting, 0);
    CGpuState::SetRenderState(GpuRS_Cull, 0);
    CGpuState::SetRenderState(GpuRS_ColourWrite, (flags & 1) ? 15 : 0);
    CGpuState::SetRenderState(GpuRS_DepthWrite, (flags >> 1) & 1);
    const bool halfPixel = Transform_GetHalfPixel();
    Transform_SetHalfPixel(false);
    float identity[16];
    Mat4_Identity(identity);
    for (int slot = 0; slot < 3; ++slot) {
        Transform_SetMatrix(slot, identity);
        Graphics_MarkTransformsDirty();
    }

    // The device moves every position half a pixel to meet its pixel
    // centres; a quad reaching past the clip volume is cut exactly at the
    // view port's edges instead, so no edge falls on a pixel centre.
    auto* v = static_cast<ClearVertex*>(VertexBatch_Reserve(5, nullptr, 16, 4));
    const float corners[4][2] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
    for (int i = 0; i < 4; ++i) v[i] = ClearVertex{corners[i][0], corners[i][1], depth, argb};
    VertexBatch_Flush();

    CGpuState::Pop();
    for (int slot = 0; slot < 3; ++slot) {
        Transform_SetMatrix(slot, saved[slot]);
        Graphics_MarkTransformsDirty();
    }
    Transform_SetHalfPixel(halfPixel);
    if (shader) {
        Shader_SetPending(shader);
        Shader_Apply();
    }
}

} // namespace

void Screen_Clear(uint32_t colour, float depth, uint32_t, uint32_t flags)
{
    if (!Graphics_HasDevice() || flags == 0 || Display_GetState().sceneDepth == 0) return;
    // Engine colours keep red in the low byte; the device wants it high.
    const uint32_t argb = (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
    if (Display_GetState().manualClear) {
        ManualClear(argb, depth, flags);
        return;
    }
    VertexBatch_Flush();
    GpuDevice_Get()->Clear(flags & 7, argb, 1.0f, 0);
}
