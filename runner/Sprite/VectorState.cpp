// Render-state handling around vector drawing: what is saved and restored,
// and how masks write and test the stencil.
#include "Graphics/GpuState.h"
#include "Sprite/Sprite_VectorDraw.h"

namespace {

constexpr uint32_t kCompareEqual = 3, kCompareAlways = 8;
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;

void Set(uint32_t state, uint32_t value)
{
    CGpuState::SetRenderState(state, value);
}

} // namespace

// Take the snapshot before the first VectorState_MaskWrite, since that call turns off the colour
// and depth writes that VectorState_MaskTest and VectorState_Restore later put back from here.
VectorStateSave VectorState_Save()
{
    VectorStateSave s;
    s.stencilRef = CGpuState::GetRenderState(GpuRS_StencilRef);
    s.stencil = CGpuState::GetRenderState(GpuRS_Stencil);
    s.stencilFunc = CGpuState::GetRenderState(GpuRS_StencilFunc);
    s.stencilPass = CGpuState::GetRenderState(GpuRS_StencilPass);
    s.colourWrite = CGpuState::GetRenderState(GpuRS_ColourWrite);
    s.depthWrite = CGpuState::GetRenderState(GpuRS_DepthWrite);
    s.addressU = CGpuState::GetSamplerState(0, GpuSS_AddressU);
    s.addressV = CGpuState::GetSamplerState(0, GpuSS_AddressV);
    return s;
}

void VectorState_RestoreSamplers(const VectorStateSave& s)
{
    CGpuState::SetSamplerState(0, GpuSS_AddressU, s.addressU);
    CGpuState::SetSamplerState(0, GpuSS_AddressV, s.addressV);
}

void VectorState_Restore(const VectorStateSave& s, bool samplers)
{
    Set(GpuRS_StencilRef, s.stencilRef);
    Set(GpuRS_Stencil, s.stencil);
    Set(GpuRS_StencilFunc, s.stencilFunc);
    Set(GpuRS_StencilPass, s.stencilPass);
    Set(GpuRS_ColourWrite, s.colourWrite);
    Set(GpuRS_DepthWrite, s.depthWrite);
    if (samplers) VectorState_RestoreSamplers(s);
}

// Draws that follow pass everywhere and touch only the stencil, adding or subtracting one per
// covered pixel, so drawing the same mask again with false takes it back out. Only the increment
// enables the stencil; a decrement relies on an earlier increment having done so.
void VectorState_MaskWrite(bool increment)
{
    if (increment) Set(GpuRS_Stencil, 1);
    Set(GpuRS_StencilFunc, kCompareAlways);
    Set(GpuRS_StencilPass, increment ? kStencilIncrement : kStencilDecrement);
    Set(GpuRS_ColourWrite, 0);
    Set(GpuRS_DepthWrite, 0);
}

// Content passes only where the stencil count equals the number of active masks, that is, inside
// all of them. With two active, a pixel covered by one holds 1 and is rejected. The count is kept
// while content draws, and the saved write masks make it visible again.
void VectorState_MaskTest(uint32_t activeMasks, const VectorStateSave& s)
{
    Set(GpuRS_StencilRef, activeMasks);
    Set(GpuRS_StencilFunc, kCompareEqual);
    Set(GpuRS_StencilPass, kStencilKeep);
    Set(GpuRS_ColourWrite, s.colourWrite);
    Set(GpuRS_DepthWrite, s.depthWrite);
}
