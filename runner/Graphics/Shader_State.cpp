// The pending and current shader, applying a shader to the device with its
// built-in uniforms, and the uniform setters with their register packing.
#include <algorithm>
#include <cstring>

#include "Debug/ErrorHooks.h"
#include "Debug/Error_Report.h"
#include "Graphics/GpuState.h"
#include "Graphics/Light.h"
#include "Graphics/Shader.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"

namespace {

// pending is the shader chosen, current the one the setters write to; Shader_Apply copies the
// first into the second. Both are borrowed pointers, so they must be cleared before the records
// are freed.
struct ShaderState {
    ShaderRecord* pending = nullptr;
    ShaderRecord* current = nullptr;
    bool changed = false;
} s;

// Null also covers the -1 that marks an absent built-in slot, which lets Shader_Apply pass its
// slots on without testing them.
const ShaderUniform* CurrentUniform(int handle)
{
    if (!s.current || !s.current->native || handle < 0 || handle >= int(s.current->native->uniforms.size()))
        return nullptr;
    return &s.current->native->uniforms[size_t(handle)];
}

template <typename T>
void Send(const ShaderUniform& u, const T* registers, int count)
{
    if (count <= 0) return;
    if constexpr (std::is_same_v<T, float>)
        GpuDevice_Get()->SetShaderRegistersF(u.location, registers, count);
    else
        GpuDevice_Get()->SetShaderRegistersI(u.location, registers, count);
}

// Spreads tightly packed values over four-component registers, padding with zeros. Six values for
// a uniform of 3 columns, 1 row and 2 registers give K = 2, G = 2 and the registers {v0, v1, v2,
// 0} and {v3, v4, v5, 0}.
template <typename T>
bool SetArray(int handle, int n, const T* values)
{
    const ShaderUniform* u = CurrentUniform(handle);
    if (!u) return false;
    // Having nothing to send counts as success; false is kept for a handle that does not resolve.
    if (n <= 0 || !values) return true;
    const int C = std::clamp(u->columns, 1, 4), R = std::max(u->rows, 1);
    // Values four wide already have the register layout, so they go without a copy: 8 values are 2
    // registers.
    if (C == 4 && R == 1 && n % 4 == 0) {
        Send(*u, values, std::min(n / 4, u->registerCount));
        return true;
    }
    // Only the registers the uniform holds are filled and sent.
    const int64_t K = (int64_t(n) + C * R - 1) / (C * R);
    // K counts elements rounded up, so a partly given last element is still sent, its missing
    // components zero.
    const int G = int(std::min<int64_t>(K * R, u->registerCount));
    std::vector<T> registers(size_t(G) * 4, T(0));
    int next = 0;
    for (int g = 0; g < G && next < n; ++g)
        for (int c = 0; c < C && next < n; ++c) registers[size_t(g) * 4 + size_t(c)] = values[next++];
    Send(*u, registers.data(), G);
    return true;
}

// Sends one whole register, so components past n become 0 instead of keeping their old value.
template <typename T>
bool SetSingle(int handle, int n, const T values[4])
{
    const ShaderUniform* u = CurrentUniform(handle);
    if (!u) return false;
    T v[4] = {};
    for (int i = 0; i < std::clamp(n, 0, 4); ++i) v[i] = values[i];
    Send(*u, v, 1);
    return true;
}

} // namespace

ShaderRecord* Shader_Pending()
{
    return s.pending;
}

ShaderRecord* Shader_Current()
{
    return s.current;
}

bool Shader_Changed()
{
    return s.changed;
}

void Shader_SetPending(ShaderRecord* record)
{
    if (record == s.pending) return;
    s.pending = record;
    // Compared with current, not with the former pending: choosing B and then A again while A is
    // current clears the flag, and no apply is needed.
    s.changed = record != s.current;
}

void Shader_BindDevice(ShaderRecord* r)
{
    if (!r) {
        GpuDevice_Get()->BindShader(0);
        return;
    }
    if (r->hasError) {
        // The device keeps the programs it had.
        ErrorHook_BeginShaderReport(r->name, r->failedStage == 1);
        Error_ReportRuntime(r->errorText.c_str(), true);
        ErrorHook_EndShaderReport();
        return;
    }
    GpuDevice_Get()->BindShader(r->native ? r->native->shader : 0);
}

void Shader_SendMatrices()
{
    if (!s.current || s.current->matrices < 0) return;
    float m[5][16];
    for (int i = 0; i < 5; ++i) Transform_GetMatrix(i, m[i]);
    // Five matrices of 16 floats, in the order of transform ids 0 to 4, fill up to 20 registers.
    Shader_SetUniformMatrixArray(s.current->matrices, 5, &m[0][0]);
}

void Shader_Apply()
{
    // Vertices already batched belong to the outgoing shader, so they are drawn before the state
    // and the device change.
    VertexBatch_Flush();
    // Set before the uniforms below, since their setters resolve handles through current.
    s.current = s.pending;
    s.changed = false;
    Shader_BindDevice(s.current);
    if (!s.current) {
        VertexBatch_SetBaseTextureStage(0);
        return;
    }
    Shader_SendMatrices();
    VertexBatch_SetBaseTextureStage(s.current->baseTextureStage);
    // Lights as the table holds them now; later changes reach the shader
    // when it is applied again.
    float ambient[4], direction[32], posRange[32], colour[32];
    Light_UniformValues(ambient, direction, posRange, colour);
    Shader_SetUniformFloatArray(s.current->ambientColour, 4, ambient);
    Shader_SetUniformFloatArray(s.current->lightsDirection, 32, direction);
    Shader_SetUniformFloatArray(s.current->lightsColour, 32, colour);
    Shader_SetUniformFloatArray(s.current->lightsPosRange, 32, posRange);
    const int lighting[4] = {Light_GetLightingSwitch() ? 1 : 0, 0, 0, 0};
    Shader_SetUniformBool(s.current->lightingEnabled, 1, lighting);
}

void Shader_PrepareForUniforms()
{
    // Needed even when no change is pending: vertices batched so far must be drawn with the old
    // uniform values.
    VertexBatch_Flush();
    if (s.changed) Shader_Apply();
}

bool Shader_SetUniformBool(int handle, int n, const int values[4])
{
    return SetSingle(handle, n, values);
}

bool Shader_SetUniformInt(int handle, int n, const int values[4])
{
    return SetSingle(handle, n, values);
}

bool Shader_SetUniformFloat(int handle, int n, const float values[4])
{
    return SetSingle(handle, n, values);
}

bool Shader_SetUniformIntArray(int handle, int n, const int* values)
{
    return SetArray(handle, n, values);
}

bool Shader_SetUniformFloatArray(int handle, int n, const float* values)
{
    return SetArray(handle, n, values);
}

bool Shader_SetUniformMatrixArray(int handle, int matrices, const float* values)
{
    const ShaderUniform* u = CurrentUniform(handle);
    if (!u) return false;
    // Matrices go as they are; never more registers than the uniform holds.
    const int64_t registers = std::min<int64_t>(int64_t(std::max(matrices, 0)) * 4, u->registerCount);
    Send(*u, values, int(registers));
    return true;
}

void Shader_FreeAll()
{
    if (s.current || s.pending) {
        // Drawn while the records and device shaders still exist.
        VertexBatch_Flush();
        if (s.current) GpuDevice_Get()->BindShader(0);
        VertexBatch_SetBaseTextureStage(0);
    }
    // Clears the borrowed pointers before the records they point to are freed.
    s = ShaderState{};
    Shader_ReleaseAllNative();
    Shader_ClearTable();
}
