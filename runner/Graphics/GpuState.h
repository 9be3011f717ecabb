// The cache of GPU render and sampler states. Callers record values here;
// only states whose value differs from what the device was last given are
// written, and only when the vertex batch is flushed. A stack of saved
// states serves the push/pop builtins and the runner's own save-and-restore.
#pragma once
#include <cstdint>

class IBuffer;

constexpr int kGpuRenderStates = 36;
constexpr int kGpuSamplers = 8;
constexpr int kGpuSamplerStates = 10;
constexpr int kGpuSamplerSlots = kGpuSamplers * kGpuSamplerStates;
constexpr int kGpuStateStackSize = 32;

// Engine render-state indices.
enum GpuRenderState : uint32_t {
    GpuRS_DepthTest = 1, GpuRS_FillMode = 2, GpuRS_ShadeMode = 3, GpuRS_DepthWrite = 4,
    GpuRS_AlphaTest = 5, GpuRS_SrcBlend = 6, GpuRS_DestBlend = 7, GpuRS_Cull = 8, GpuRS_DepthFunc = 9,
    GpuRS_AlphaRef = 10, GpuRS_AlphaFunc = 11, GpuRS_Blend = 12, GpuRS_Fog = 13, GpuRS_FogColour = 15,
    GpuRS_FogTableMode = 16, GpuRS_FogStart = 17, GpuRS_FogEnd = 18, GpuRS_RangeFog = 20,
    GpuRS_Lighting = 21, GpuRS_FogVertexMode = 23, GpuRS_ColourWrite = 24, GpuRS_Stencil = 25,
    GpuRS_StencilFail = 26, GpuRS_StencilDepthFail = 27, GpuRS_StencilPass = 28, GpuRS_StencilFunc = 29,
    GpuRS_StencilRef = 30, GpuRS_StencilMask = 31, GpuRS_StencilWriteMask = 32, GpuRS_SeparateAlpha = 33,
    GpuRS_SrcBlendAlpha = 34, GpuRS_DestBlendAlpha = 35,
};

// Engine sampler-state indices (per sampler).
enum GpuSamplerState : uint32_t {
    GpuSS_MagFilter = 0, GpuSS_MinFilter = 1, GpuSS_AddressU = 2, GpuSS_AddressV = 3, GpuSS_MipFilter = 4,
    GpuSS_MinMip = 5, GpuSS_MaxMip = 6, GpuSS_MipBias = 7, GpuSS_MaxAniso = 8, GpuSS_MipEnable = 9,
};

class CGpuState {
public:
    // Defaults everywhere, every state pending, stack empty; also the side
    // settings (fog, hidden surface, perspective, filter and repeat flags).
    static void Reset();
    static void SetRenderState(uint32_t index, uint32_t value);
    static void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value);
    // 0 outside the tables.
    static uint32_t GetRenderState(uint32_t index);
    static uint32_t GetSamplerState(uint32_t sampler, uint32_t state);
    // True while a change waits to be applied; the batch reads it.
    static bool AnyPending();
    // Writes every pending state to the device and clears the flags.
    static void ApplyDirty();
    // Marks every render state and sampler 0's states pending, then applies.
    static void InvalidateAll();
    static void Push();
    static void Pop();
    static int StackCount();
    // Current render states 1-35 as little-endian words; returns 35.
    static int WriteRenderStates(IBuffer* buffer);

    static void SetFilterAllSamplers(bool linear);
    static void SetFilterSampler(uint32_t sampler, bool linear);
    static void SetRepeatAllSamplers(bool repeat);
    static void SetRepeatSampler(uint32_t sampler, bool repeat);
    // Re-establishes the device state after the device is made or reset.
    static void RestoreDeviceState(bool interpolate);

    // For tests: whether a render / sampler state's flag is set.
    static bool RenderPending(uint32_t index);
    static bool SamplerPending(uint32_t sampler, uint32_t state);
};

// The remembered per-sampler filter and repeat flags of sampler 0.
bool TextureFilter_GetCached();
bool TextureRepeat_GetCached();

// Thin setters that record values in the cache.
void Blend_SetFactors(int source, int destination);
void Blend_SetMode(int mode);
void Render_SetColourWriteMask(bool red, bool green, bool blue, bool alpha);
void Render_SetCulling(bool on);
void Render_SetHidden(bool on);
bool Render_GetHidden();
void Render_SetLighting(bool on);
void Render_SetShading(bool smooth);
void Render_SetZWrite(bool on);
void Render_SetPerspectiveFlag(bool on);
bool Render_GetPerspectiveFlag();
void AlphaTest_SetEnable(bool on);
bool AlphaTest_GetEnable();
void AlphaTest_SetRef(uint32_t value);
uint32_t AlphaTest_GetRef();

// Fog: colour is the engine's 0x00BBGGRR; start and end are taken as 16-bit
// signed integers, as the legacy builtin passes them.
void Fog_Set(bool enable, uint32_t colour, int start, int end);
void Fog_UpdateRange();
struct FogSettings {
    bool enabled;
    uint32_t colour;  // 0xAARRGGBB
    float start, end;
};
FogSettings Fog_Get();

// The legacy projection record fog reads: orthographic with its z range.
struct LegacyProjection {
    bool orthographic;
    float znear, zfar;
};
LegacyProjection Projection_GetLegacy();
void Projection_SetLegacy(const LegacyProjection& record);

// Engine constants to device values.
uint32_t D3DMap_Blend(uint32_t v);
uint32_t D3DMap_Compare(uint32_t v);
uint32_t D3DMap_Cull(uint32_t v);
uint32_t D3DMap_FillMode(uint32_t v);
uint32_t D3DMap_ShadeMode(uint32_t v);
uint32_t D3DMap_FogType(uint32_t v);
uint32_t D3DMap_StencilOp(uint32_t v);
// One engine state to the device (nothing for states without a device form).
void D3DRenderState_Write(uint32_t index, uint32_t value);
void D3DSamplerState_Write(uint32_t sampler, uint32_t state, uint32_t value);

// Device render-state numbers the cache writes.
enum GpuDeviceRenderState : uint32_t {
    GpuDRS_ZEnable = 7, GpuDRS_FillMode = 8, GpuDRS_ShadeMode = 9, GpuDRS_ZWriteEnable = 14,
    GpuDRS_AlphaTestEnable = 15, GpuDRS_SrcBlend = 19, GpuDRS_DestBlend = 20, GpuDRS_CullMode = 22,
    GpuDRS_ZFunc = 23, GpuDRS_AlphaRef = 24, GpuDRS_AlphaFunc = 25, GpuDRS_AlphaBlendEnable = 27,
    GpuDRS_FogEnable = 28, GpuDRS_FogColour = 34, GpuDRS_FogTableMode = 35, GpuDRS_FogStart = 36,
    GpuDRS_FogEnd = 37, GpuDRS_RangeFogEnable = 48, GpuDRS_StencilEnable = 52, GpuDRS_StencilFail = 53,
    GpuDRS_StencilZFail = 54, GpuDRS_StencilPass = 55, GpuDRS_StencilFunc = 56, GpuDRS_StencilRef = 57,
    GpuDRS_StencilMask = 58, GpuDRS_StencilWriteMask = 59, GpuDRS_Lighting = 137, GpuDRS_Ambient = 139, GpuDRS_FogVertexMode = 140,
    GpuDRS_NormalizeNormals = 143, GpuDRS_ColourWriteEnable = 168,
};
// Device sampler-state numbers.
enum GpuDeviceSamplerState : uint32_t {
    GpuDSS_AddressU = 1, GpuDSS_AddressV = 2, GpuDSS_MagFilter = 5, GpuDSS_MinFilter = 6,
};

uint32_t GpuState_FloatBits(float f);
float GpuState_BitsFloat(uint32_t bits);
