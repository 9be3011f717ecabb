// Engine render and sampler states as the device numbers them.
#include "Graphics/GpuState.h"
#include "Graphics_API/GpuDevice.h"

// Factors 1 to 17 keep their number; 0, 18 or anything larger falls back to 1, so the device is
// not handed a factor outside that range.
uint32_t D3DMap_Blend(uint32_t v)
{
    return v >= 1 && v <= 17 ? v : 1;
}

// Functions 1 to 7 pass unchanged. The fallback is 8, so 0 and 9 both come out as 8, and so does 8
// itself.
uint32_t D3DMap_Compare(uint32_t v)
{
    return v >= 1 && v <= 7 ? v : 8;
}

// The numbers are shifted by one here, not just limited: 1 gives 2, 2 gives 3, and 0 or any other
// value gives 1. The 2 that Render_SetCulling stores for "on" therefore maps to 3, and its 0 for
// "off" to 1.
uint32_t D3DMap_Cull(uint32_t v)
{
    return v == 1 ? 2 : v == 2 ? 3 : 1;
}

uint32_t D3DMap_FillMode(uint32_t v)
{
    return v == 1 || v == 2 ? v : 3;
}

uint32_t D3DMap_ShadeMode(uint32_t v)
{
    return v == 1 ? 1 : 2;
}

// The value is unsigned, so one upper test is enough: 0, 1 and 2 are kept and everything above
// gives 3. Unlike the blend and stencil maps, 0 is a valid result here.
uint32_t D3DMap_FogType(uint32_t v)
{
    return v <= 2 ? v : 3;
}

uint32_t D3DMap_StencilOp(uint32_t v)
{
    return v >= 1 && v <= 8 ? v : 1;
}

namespace {

// None marks a table row with no device state, which D3DRenderState_Write drops. AsIs has no case
// of its own in the switch there and goes through the default.
enum Conversion : uint8_t { None, AsIs, Fill, Shade, Blend, Cull, Compare, FogType, StencilOp, Mask };
struct DeviceForm {
    uint32_t state;
    Conversion conversion;
};

// Indexed by engine render state; state 0 means no device form.
const DeviceForm kForms[kGpuRenderStates] = {
    {0, None},
    {GpuDRS_ZEnable, AsIs},
    {GpuDRS_FillMode, Fill},
    {GpuDRS_ShadeMode, Shade},
    {GpuDRS_ZWriteEnable, AsIs},
    {GpuDRS_AlphaTestEnable, AsIs},
    {GpuDRS_SrcBlend, Blend},
    {GpuDRS_DestBlend, Blend},
    {GpuDRS_CullMode, Cull},
    {GpuDRS_ZFunc, Compare},
    {GpuDRS_AlphaRef, AsIs},
    {GpuDRS_AlphaFunc, Compare},
    {GpuDRS_AlphaBlendEnable, AsIs},
    {GpuDRS_FogEnable, AsIs},
    {0, None},
    {GpuDRS_FogColour, AsIs},
    {GpuDRS_FogTableMode, FogType},
    {GpuDRS_FogStart, AsIs},
    {GpuDRS_FogEnd, AsIs},
    {0, None},
    {GpuDRS_RangeFogEnable, AsIs},
    {GpuDRS_Lighting, AsIs},
    {0, None},
    {GpuDRS_FogVertexMode, FogType},
    {GpuDRS_ColourWriteEnable, Mask},
    {GpuDRS_StencilEnable, AsIs},
    {GpuDRS_StencilFail, StencilOp},
    {GpuDRS_StencilZFail, StencilOp},
    {GpuDRS_StencilPass, StencilOp},
    {GpuDRS_StencilFunc, Compare},
    {GpuDRS_StencilRef, AsIs},
    {GpuDRS_StencilMask, AsIs},
    {GpuDRS_StencilWriteMask, AsIs},
    // Separate alpha blending stays in the cache only.
    {0, None},
    {0, None},
    {0, None},
};

} // namespace

void D3DRenderState_Write(uint32_t index, uint32_t value)
{
    // The range test must come first, because the second test already reads the table. Rows marked
    // None end here, so their device number 0 is not sent.
    if (index >= kGpuRenderStates || kForms[index].conversion == None) return;
    uint32_t v = value;
    switch (kForms[index].conversion) {
    case Fill: v = D3DMap_FillMode(value); break;
    case Shade: v = D3DMap_ShadeMode(value); break;
    case Blend: v = D3DMap_Blend(value); break;
    case Cull: v = D3DMap_Cull(value); break;
    case Compare: v = D3DMap_Compare(value); break;
    case FogType: v = D3DMap_FogType(value); break;
    case StencilOp: v = D3DMap_StencilOp(value); break;
    // Only the low four bits, one for each colour channel, are kept: 31 becomes 15.
    case Mask: v = value & 15; break;
    // AsIs keeps v equal to the value passed in. Fog start and end rely on this, since they hold
    // the bits of a float and must not be altered.
    default: break;
    }
    GpuDevice_Get()->SetRenderState(kForms[index].state, v);
}

void D3DSamplerState_Write(uint32_t sampler, uint32_t state, uint32_t value)
{
    if (sampler >= kGpuSamplers) return;
    IGpuDevice* device = GpuDevice_Get();
    switch (state) {
    // Both filters have two device forms here: 1 becomes 2, and every other value becomes 1.
    case GpuSS_MagFilter: device->SetSamplerState(sampler, GpuDSS_MagFilter, value == 1 ? 2 : 1); break;
    case GpuSS_MinFilter: device->SetSamplerState(sampler, GpuDSS_MinFilter, value == 1 ? 2 : 1); break;
    // Addressing runs the other way round: 0, stored for repeat, becomes 1, and any other value,
    // such as the 1 stored for clamp, becomes 3.
    case GpuSS_AddressU: device->SetSamplerState(sampler, GpuDSS_AddressU, value == 0 ? 1 : 3); break;
    case GpuSS_AddressV: device->SetSamplerState(sampler, GpuDSS_AddressV, value == 0 ? 1 : 3); break;
    default: break;  // mip settings stay in the cache
    }
}
