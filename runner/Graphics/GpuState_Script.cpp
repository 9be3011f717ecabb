/*
 * Gives the gpu builtins their access to the state cache in CGpuState. Values are brought into the
 * cache's 32-bit form: whole numbers by a cast, flags as 0 or 1, floats as their bits; the getters
 * turn them back. Functions that take a stage check it with IsStage before touching the cache,
 * while the all-sampler forms go through SetAllSamplers. Nothing is kept here, so whatever is read
 * back comes from the cache itself.
 */
#include "Graphics/GpuState_Script.h"

#include "Debug/Console.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/GpuState.h"

namespace
{

void SetAllSamplers(uint32_t state, uint32_t value)
{
    for (uint32_t i = 0; i < kGpuSamplers; ++i) CGpuState::SetSamplerState(i, state, value);
}

// The cast turns a negative stage into a very large number, -1 into 4294967295, so one comparison
// refuses both ends of the range.
bool IsStage(int32_t stage)
{
    return uint32_t(stage) < kGpuSamplers;
}

bool AnisoInRange(int32_t v)
{
    if (v >= 1 && v <= 16) return true;
    DebugConsoleOutput("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}

} // namespace

void GpuState_SetRenderValue(uint32_t state, int32_t value)
{
    CGpuState::SetRenderState(state, uint32_t(value));
}

void GpuState_SetRenderFlag(uint32_t state, bool on)
{
    CGpuState::SetRenderState(state, on ? 1u : 0u);
}

uint32_t GpuState_GetRenderValue(uint32_t state)
{
    return CGpuState::GetRenderState(state);
}

bool GpuState_GetRenderFlag(uint32_t state)
{
    return CGpuState::GetRenderState(state) != 0;
}

void GpuState_SetSamplersValue(uint32_t state, int32_t value)
{
    SetAllSamplers(state, uint32_t(value));
}

void GpuState_SetSamplersReal(uint32_t state, float value)
{
    SetAllSamplers(state, GpuState_FloatBits(value));
}

void GpuState_SetSamplerValue(int32_t stage, uint32_t state, int32_t value)
{
    if (IsStage(stage)) CGpuState::SetSamplerState(uint32_t(stage), state, uint32_t(value));
}

void GpuState_SetSamplerReal(int32_t stage, uint32_t state, float value)
{
    if (IsStage(stage)) CGpuState::SetSamplerState(uint32_t(stage), state, GpuState_FloatBits(value));
}

// A double holds every 32-bit value exactly and still leaves room for -1 as the answer for a bad
// stage, which an unsigned result could not give.
double GpuState_GetSamplerValue(int32_t stage, uint32_t state)
{
    return IsStage(stage) ? double(CGpuState::GetSamplerState(uint32_t(stage), state)) : -1.0;
}

// Only for states stored as float bits; a whole-number state read this way would give a
// meaningless fraction.
double GpuState_GetSamplerReal(int32_t stage, uint32_t state)
{
    return IsStage(stage) ? double(GpuState_BitsFloat(CGpuState::GetSamplerState(uint32_t(stage), state))) : -1.0;
}

// Writes the two filter states straight to the cache. CGpuState::SetFilterAllSamplers writes the
// same states but also sets the flag that TextureFilter_GetCached reads.
void GpuState_SetTexFilterAll(bool linear)
{
    SetAllSamplers(GpuSS_MagFilter, linear ? 1 : 0);
    SetAllSamplers(GpuSS_MinFilter, linear ? 1 : 0);
}

void GpuState_SetTexFilter(int32_t stage, bool linear)
{
    if (!IsStage(stage)) return;
    CGpuState::SetSamplerState(uint32_t(stage), GpuSS_MagFilter, linear ? 1 : 0);
    CGpuState::SetSamplerState(uint32_t(stage), GpuSS_MinFilter, linear ? 1 : 0);
}

// Only the magnifying filter is looked at, since the setters above write both alike. If the two
// were set apart, through a map for instance, the minifying one does not count. A bad stage gives
// false.
bool GpuState_GetTexFilter(int32_t stage)
{
    return IsStage(stage) && CGpuState::GetSamplerState(uint32_t(stage), GpuSS_MagFilter) == 1;
}

// The stored number is the reverse of the flag: repeat is 0 and clamp is 1.
void GpuState_SetTexRepeatAll(bool repeat)
{
    SetAllSamplers(GpuSS_AddressU, repeat ? 0 : 1);
    SetAllSamplers(GpuSS_AddressV, repeat ? 0 : 1);
}

void GpuState_SetTexRepeat(int32_t stage, bool repeat)
{
    if (!IsStage(stage)) return;
    CGpuState::SetSamplerState(uint32_t(stage), GpuSS_AddressU, repeat ? 0 : 1);
    CGpuState::SetSamplerState(uint32_t(stage), GpuSS_AddressV, repeat ? 0 : 1);
}

// Repeat is stored as 0, hence the test against 0. The U direction answers for both, and a bad
// stage reads as not repeating.
bool GpuState_GetTexRepeat(int32_t stage)
{
    return IsStage(stage) && CGpuState::GetSamplerState(uint32_t(stage), GpuSS_AddressU) == 0;
}

void GpuState_SetTexMaxAnisoAll(int32_t value)
{
    if (AnisoInRange(value)) SetAllSamplers(GpuSS_MaxAniso, uint32_t(value));
}

void GpuState_SetTexMaxAniso(int32_t stage, int32_t value)
{
    // The value is tested before the stage, so a value out of range prints its message even when
    // the stage is bad too.
    if (AnisoInRange(value) && IsStage(stage))
        CGpuState::SetSamplerState(uint32_t(stage), GpuSS_MaxAniso, uint32_t(value));
}

void GpuState_SetBlendMode(int32_t mode)
{
    Blend_SetMode(mode);
    // Blend_SetMode has just given colour and alpha the same factors, so separate alpha left on by
    // an earlier GpuState_SetBlendFactors is switched off again.
    CGpuState::SetRenderState(GpuRS_SeparateAlpha, 0);
}

void GpuState_SetBlendFactors(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, bool separate)
{
    CGpuState::SetRenderState(GpuRS_SrcBlend, src);
    CGpuState::SetRenderState(GpuRS_DestBlend, dest);
    CGpuState::SetRenderState(GpuRS_SrcBlendAlpha, srcAlpha);
    CGpuState::SetRenderState(GpuRS_DestBlendAlpha, destAlpha);
    CGpuState::SetRenderState(GpuRS_SeparateAlpha, separate ? 1 : 0);
}

// The reverse of Blend_SetMode: factors 5 and 2 give back 1, and 5 and 6 give 0. A mode number
// unknown to Blend_SetMode is set as 5 and 6, so it also reads back as 0. The factors alone
// decide; the separate-alpha flag is not consulted.
int32_t GpuState_GetBlendMode()
{
    const uint32_t src = CGpuState::GetRenderState(GpuRS_SrcBlend), dest = CGpuState::GetRenderState(GpuRS_DestBlend);
    if (src != CGpuState::GetRenderState(GpuRS_SrcBlendAlpha) ||
        dest != CGpuState::GetRenderState(GpuRS_DestBlendAlpha))
        return -1;
    if (src == 5 && dest == 2) return 1;
    if (src == 5 && dest == 4) return 2;
    if (src == 5 && dest == 6) return 0;
    if (src == 1 && dest == 4) return 3;
    return -1;
}

void GpuState_SetColourWrite(const int32_t values[4])
{
    uint32_t mask = 0;
    // Entry i sets bit i, the same order as Render_SetColourWriteMask: {1, 0, 1, 0} gives 1 + 4 =
    // 5, red and blue.
    for (int i = 0; i < 4; ++i)
        if (values[i] != 0) mask |= 1u << i;
    CGpuState::SetRenderState(GpuRS_ColourWrite, mask);
}

void GpuState_SetFog(int32_t enable, int32_t colour, float start, float end)
{
    CGpuState::SetRenderState(GpuRS_Fog, uint32_t(enable));
    // Switching fog off leaves the colour and range in the cache as they were.
    if (enable == 0) return;
    CGpuState::SetRenderState(GpuRS_FogColour, Colour_ToD3DFloat(uint32_t(colour), 1.0f));
    // Start and end are stored as float bits, matching their isFloat rows in the map's key table;
    // a plain cast would store a different number.
    CGpuState::SetRenderState(GpuRS_FogStart, GpuState_FloatBits(start));
    CGpuState::SetRenderState(GpuRS_FogEnd, GpuState_FloatBits(end));
}
