/*
 * Turns shader indices into records and drives the pending and current shader state for scripts.
 * Choosing a shader marks it pending and applies it at once if it differs from the current one,
 * while lookups leave that state alone and answer -1 or false for a missing index.
 */
#include "Graphics/Shader_Script.h"

#include "Debug/Error_Report.h"
#include "Graphics/Shader.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

void Shader_SetByIndex(int64_t index)
{
    ShaderRecord* r = nullptr;
    if (index != -1) {
        r = Shader_Get(index);
        if (!r) {
            Error_ReportRuntime("Illegal shader handle", false);
            return;
        }
    }
    Shader_SetPending(r);
    if (Shader_Changed()) Shader_Apply();
}

void Shader_ResetForScript()
{
    VertexBatch_Flush();
    Shader_SetPending(nullptr);
    if (Shader_Changed()) Shader_Apply();
}

int32_t Shader_PendingIndex()
{
    return Shader_Pending() ? Shader_Pending()->index : -1;
}

int32_t Shader_FindUniformAt(int64_t index, const char* name)
{
    const ShaderRecord* r = Shader_Get(index);
    return r ? Shader_FindUniform(r, name) : -1;
}

int32_t Shader_FindSamplerAt(int64_t index, const char* name)
{
    const ShaderRecord* r = Shader_Get(index);
    return r ? Shader_FindSampler(r, name) : -1;
}

bool Shader_IsCompiledAt(int64_t index)
{
    const ShaderRecord* r = Shader_Get(index);
    return r && !r->hasError;
}

bool Shader_AreSupported()
{
    const GpuCaps caps = GpuDevice_Get()->Caps();
    return (caps.vertexShaderVersion & 0xFFFF) >= 0x200 && (caps.pixelShaderVersion & 0xFFFF) >= 0x200;
}

void Shader_SetUniformWorldMatrix(int32_t handle)
{
    // Must come first: it makes a pending shader current, and the handle is looked up in the
    // current one.
    Shader_PrepareForUniforms();
    float world[16];
    Transform_GetMatrix(Transform_World, world);
    Shader_SetUniformMatrixArray(handle, 1, world);
}

int Shader_UniformInt(double d)
{
    // Range tests come first because converting an out-of-range double to int is undefined. NaN
    // fails both and d == d too; 2.9 gives 2.
    return d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? int(-2147483647 - 1) : d == d ? int(d) : 0;
}
