// The thin setters the drawing builtins use, and the settings kept beside
// the cache: 3D mode, hidden surface, perspective, per-sampler filter and
// repeat flags.
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {

// Flags that the cached states alone cannot give back. Depth testing, for instance, is one state
// made from two flags, mode3d and hidden. The initialisers are the values in force before anything
// is set: 2D, linear filtering, no repeat.
struct GpuSideSettings {
    bool mode3d = false;
    bool hidden = true;
    bool perspective = true;
    uint8_t filter[kGpuSamplers] = {1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t repeat[kGpuSamplers] = {};
};

GpuSideSettings s_side;

} // namespace

void GpuState_ResetFog();

// Puts the flags back without writing the matching depth, filter or address states. The mode3d
// flag is left alone; Graphics_Reset3DMode clears that one.
void GpuState_ResetSideSettings()
{
    GpuState_ResetFog();
    s_side.hidden = true;
    s_side.perspective = true;
    for (int i = 0; i < kGpuSamplers; ++i) s_side.filter[i] = 1, s_side.repeat[i] = 0;
}

// Colour and alpha get the same pair; GpuState_GetBlendMode answers -1 when they differ.
void Blend_SetFactors(int source, int destination)
{
    CGpuState::SetRenderState(GpuRS_SrcBlend, uint32_t(source));
    CGpuState::SetRenderState(GpuRS_SrcBlendAlpha, uint32_t(source));
    CGpuState::SetRenderState(GpuRS_DestBlend, uint32_t(destination));
    CGpuState::SetRenderState(GpuRS_DestBlendAlpha, uint32_t(destination));
}

// Mode 0 has no case of its own: it shares the default, factors 5 and 6, with every unknown
// number.
void Blend_SetMode(int mode)
{
    switch (mode) {
    case 1: Blend_SetFactors(5, 2); break;
    case 2: Blend_SetFactors(5, 4); break;
    case 3: Blend_SetFactors(1, 4); break;
    default: Blend_SetFactors(5, 6); break;
    }
}

// One bit for each channel, from red at 1 to alpha at 8: red and alpha alone give 9.
void Render_SetColourWriteMask(bool red, bool green, bool blue, bool alpha)
{
    CGpuState::SetRenderState(GpuRS_ColourWrite, (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) |
                                                     (alpha ? 8u : 0u));
}

void Render_SetCulling(bool on)
{
    CGpuState::SetRenderState(GpuRS_Cull, on ? 2 : 0);
}

// The flag is remembered even in 2D, but depth testing needs 3D mode as well: asking for hidden
// surfaces while mode3d is false stores true and still writes 0.
void Render_SetHidden(bool on)
{
    s_side.hidden = on;
    CGpuState::SetRenderState(GpuRS_DepthTest, s_side.mode3d && s_side.hidden ? 1 : 0);
}

bool Render_GetHidden()
{
    return s_side.hidden;
}

void Render_SetLighting(bool on)
{
    CGpuState::SetRenderState(GpuRS_Lighting, on ? 1 : 0);
}

void Render_SetShading(bool smooth)
{
    CGpuState::SetRenderState(GpuRS_ShadeMode, smooth ? 2 : 1);
}

void Render_SetZWrite(bool on)
{
    CGpuState::SetRenderState(GpuRS_DepthWrite, on ? 1 : 0);
}

// Only the flag changes here; no render state is written.
void Render_SetPerspectiveFlag(bool on)
{
    s_side.perspective = on;
}

bool Render_GetPerspectiveFlag()
{
    return s_side.perspective;
}

void AlphaTest_SetEnable(bool on)
{
    // Without a device the request is dropped and the cached value stays as it was.
    // AlphaTest_SetRef makes no such test.
    if (!GpuDevice_IsInstalled()) return;
    CGpuState::SetRenderState(GpuRS_AlphaTest, on ? 1 : 0);
}

bool AlphaTest_GetEnable()
{
    return CGpuState::GetRenderState(GpuRS_AlphaTest) != 0;
}

void AlphaTest_SetRef(uint32_t value)
{
    CGpuState::SetRenderState(GpuRS_AlphaRef, value);
}

uint32_t AlphaTest_GetRef()
{
    return CGpuState::GetRenderState(GpuRS_AlphaRef);
}

// The flag and the two cached states are set together for each sampler, so the flags agree with
// what this function wrote.
void CGpuState::SetFilterAllSamplers(bool linear)
{
    for (uint32_t i = 0; i < kGpuSamplers; ++i) {
        s_side.filter[i] = linear ? 1 : 0;
        SetSamplerState(i, GpuSS_MagFilter, linear ? 1 : 0);
        SetSamplerState(i, GpuSS_MinFilter, linear ? 1 : 0);
    }
}

void CGpuState::SetFilterSampler(uint32_t sampler, bool linear)
{
    if (sampler >= kGpuSamplers) return;
    s_side.filter[sampler] = linear ? 1 : 0;
    SetSamplerState(sampler, GpuSS_MagFilter, linear ? 1 : 0);
    SetSamplerState(sampler, GpuSS_MinFilter, linear ? 1 : 0);
}

void CGpuState::SetRepeatAllSamplers(bool repeat)
{
    for (uint32_t i = 0; i < kGpuSamplers; ++i) {
        s_side.repeat[i] = repeat ? 1 : 0;
        SetSamplerState(i, GpuSS_AddressU, repeat ? 0 : 1);
        SetSamplerState(i, GpuSS_AddressV, repeat ? 0 : 1);
    }
}

void CGpuState::SetRepeatSampler(uint32_t sampler, bool repeat)
{
    // The test also protects the flag array, which is written directly on the next line.
    if (sampler >= kGpuSamplers) return;
    s_side.repeat[sampler] = repeat ? 1 : 0;
    SetSamplerState(sampler, GpuSS_AddressU, repeat ? 0 : 1);
    SetSamplerState(sampler, GpuSS_AddressV, repeat ? 0 : 1);
}

// Sampler 0 answers for all, so a change made by SetFilterSampler to another sampler does not show
// here.
bool TextureFilter_GetCached()
{
    return s_side.filter[0] != 0;
}

bool TextureRepeat_GetCached()
{
    return s_side.repeat[0] != 0;
}

bool Graphics_Set3DMode(bool on)
{
    // Asking for the mode already in force does nothing, so the hidden and perspective flags keep
    // any value set since the last switch.
    if (on == s_side.mode3d) return true;
    // Vertices gathered so far belong to the old mode, so they go out before the depth state
    // changes.
    VertexBatch_Flush();
    // Must be set before Render_SetHidden, which reads it: when switching to 3D with the old value
    // still there, depth testing would be written as 0.
    s_side.mode3d = on;
    Render_SetPerspectiveFlag(on);
    Render_SetHidden(on);
    return true;
}

bool Graphics_Get3DMode()
{
    return s_side.mode3d;
}

// Only the flag is cleared, so a Graphics_Set3DMode(false) straight afterwards returns early and
// writes no state either.
void Graphics_Reset3DMode()
{
    s_side.mode3d = false;
}

void CGpuState::RestoreDeviceState(bool interpolate)
{
    if (!GpuDevice_IsInstalled()) return;
    VertexBatch_SetBaseTextureStage(0);
    // Sent straight to the device, since no row of the render state table leads to this device
    // state.
    GpuDevice_Get()->SetRenderState(GpuDRS_NormalizeNormals, 1);
    SetRenderState(GpuRS_Blend, 1);
    SetRenderState(GpuRS_DepthTest, s_side.mode3d && s_side.hidden ? 1 : 0);
    const FogSettings fog = Fog_Get();
    // The colour's lowest and third bytes change places and the top byte is dropped: 0x112233 is
    // passed as 0x332211. Start and end lose any fraction in the casts.
    Fog_Set(fog.enabled, ((fog.colour & 0xFFu) << 16) | (fog.colour & 0xFF00u) | ((fog.colour >> 16) & 0xFFu),
            int(fog.start), int(fog.end));
    D3DTexture_SetStage(0, nullptr);
    // The filter flags are overwritten with the caller's choice, whereas repeat below is kept:
    // sampler 0's flag is read and spread to all samplers, so different settings on the others are
    // lost.
    SetFilterAllSamplers(interpolate);
    VertexBatch_Flush();
    SetRepeatAllSamplers(s_side.repeat[0] != 0);
    InvalidateAll();
}
