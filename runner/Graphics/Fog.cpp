// Fog settings and their render states. The range is kept in the units of
// the legacy orthographic projection's depth when that projection is in use.
#include "Graphics/Colour_Device.h"
#include "Graphics/Display.h"
#include "Graphics/GpuState.h"

namespace {

// The fog settings and the legacy orthographic projection's record.
struct FogState {
    FogSettings fog{false, 0, 0.0f, 1.0f};
    LegacyProjection legacy{true, 1.0f, 32000.0f};
};

FogState s_fogState;

} // namespace

void GpuState_ResetFog()
{
    s_fogState.fog = FogSettings{false, 0, 0.0f, 1.0f};
}

FogSettings Fog_Get()
{
    return s_fogState.fog;
}

LegacyProjection Projection_GetLegacy()
{
    return s_fogState.legacy;
}

void Projection_SetLegacy(const LegacyProjection& record)
{
    s_fogState.legacy = record;
}

void Fog_Set(bool enable, uint32_t colour, int start, int end)
{
    s_fogState.fog.enabled = enable;
    s_fogState.fog.colour = Colour_ToD3DFloat(colour, 1.0f);
    s_fogState.fog.start = float(int16_t(start));
    s_fogState.fog.end = float(int16_t(end));
    // Switching fog off asks nothing of the device (it may not be made yet).
    const int support = enable ? Display_GetFogSupport() : 0;
    if (support != 1 && support != 2) s_fogState.fog.enabled = false;
    if (!s_fogState.fog.enabled) {
        CGpuState::SetRenderState(GpuRS_Fog, 0);
        return;
    }
    CGpuState::SetRenderState(GpuRS_Fog, 1);
    if (support == 1) {
        CGpuState::SetRenderState(GpuRS_FogTableMode, 3);
    } else {
        CGpuState::SetRenderState(GpuRS_FogVertexMode, 3);
        CGpuState::SetRenderState(GpuRS_RangeFog, 1);
    }
    CGpuState::SetRenderState(GpuRS_FogColour, s_fogState.fog.colour);
    Fog_UpdateRange();
}

void Fog_UpdateRange()
{
    float start = s_fogState.fog.start, end = s_fogState.fog.end;
    if (s_fogState.legacy.orthographic) {
        const double range = double(s_fogState.legacy.zfar) - double(s_fogState.legacy.znear);
        start = float((double(s_fogState.fog.start) - s_fogState.legacy.znear) / range);
        end = float((double(s_fogState.fog.end) - s_fogState.legacy.znear) / range);
    }
    CGpuState::SetRenderState(GpuRS_FogStart, GpuState_FloatBits(start));
    CGpuState::SetRenderState(GpuRS_FogEnd, GpuState_FloatBits(end));
}
