// Fog settings and their render states. The range is kept in the units of
// the legacy orthographic projection's depth when that projection is in use.
#include "Graphics/Colour_Device.h"
#include "Graphics/Display.h"
#include "Graphics/GpuState.h"

namespace {
FogSettings s_fog{false, 0, 0.0f, 1.0f};
LegacyProjection s_legacy{true, 1.0f, 32000.0f};
} // namespace

void GpuState_ResetFog()
{
    s_fog = FogSettings{false, 0, 0.0f, 1.0f};
}

FogSettings Fog_Get()
{
    return s_fog;
}

LegacyProjection Projection_GetLegacy()
{
    return s_legacy;
}

void Projection_SetLegacy(const LegacyProjection& record)
{
    s_legacy = record;
}

void Fog_Set(bool enable, uint32_t colour, int start, int end)
{
    s_fog.enabled = enable;
    s_fog.colour = Colour_ToD3DFloat(colour, 1.0f);
    s_fog.start = float(int16_t(start));
    s_fog.end = float(int16_t(end));
    // Switching fog off asks nothing of the device (it may not be made yet).
    const int support = enable ? Display_GetFogSupport() : 0;
    if (support != 1 && support != 2) s_fog.enabled = false;
    if (!s_fog.enabled) {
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
    CGpuState::SetRenderState(GpuRS_FogColour, s_fog.colour);
    Fog_UpdateRange();
}

void Fog_UpdateRange()
{
    float start = s_fog.start, end = s_fog.end;
    if (s_legacy.orthographic) {
        const double range = double(s_legacy.zfar) - double(s_legacy.znear);
        start = float((double(s_fog.start) - s_legacy.znear) / range);
        end = float((double(s_fog.end) - s_legacy.znear) / range);
    }
    CGpuState::SetRenderState(GpuRS_FogStart, GpuState_FloatBits(start));
    CGpuState::SetRenderState(GpuRS_FogEnd, GpuState_FloatBits(end));
}
