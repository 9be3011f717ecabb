// The shader builtins: choosing a shader, finding and setting its uniforms,
// and binding textures to sampler stages.
#include <algorithm>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Shader.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"

namespace {

void IllegalHandle()
{
    Error_ReportRuntime("Illegal shader handle", false);
}

FUNCTION_BUILTIN(F_ShaderSet)
{
    const int64_t index = Arg_GetInt64(args, 0);
    ShaderRecord* r = nullptr;
    // -1 selects no shader and leaves the record null. Any other index must name a record; a bad
    // one returns before the pending shader is touched.
    if (index != -1) {
        r = Shader_Get(index);
        if (!r) {
            IllegalHandle();
            return;
        }
    }
    Shader_SetPending(r);
    // Shader_Changed is asked after the new choice is stored, and the apply is skipped when it
    // reports no change.
    if (Shader_Changed()) Shader_Apply();
}

FUNCTION_BUILTIN(F_ShaderReset)
{
    if (argc != 0) {
        Error_ReportRuntime("shader_set: Illegal argument count", false);
        return;
    }
    // Sends out the batched vertices first, so that they are drawn with the shader they were
    // queued under.
    VertexBatch_Flush();
    Shader_SetPending(nullptr);
    if (Shader_Changed()) Shader_Apply();
}

FUNCTION_BUILTIN(F_ShaderCurrent)
{
    // -1 is the same value that shader_set takes for no shader, so a script can save the current
    // shader and restore it later.
    RValue_SetReal(result, Shader_Pending() ? Shader_Pending()->index : -1);
}

// The shader named by the first argument; null after the error.
const ShaderRecord* ShaderArg(const RValue* args)
{
    const ShaderRecord* r = Shader_Get(Arg_GetInt64(args, 0));
    if (!r) IllegalHandle();
    return r;
}

FUNCTION_BUILTIN(F_ShaderGetUniform)
{
    // The failure value goes in first: a bad shader handle raises the error in ShaderArg and
    // leaves -1 as the result.
    RValue_SetReal(result, -1);
    if (const ShaderRecord* r = ShaderArg(args)) RValue_SetReal(result, Shader_FindUniform(r, Arg_GetString(args, 1)));
}

FUNCTION_BUILTIN(F_ShaderGetSamplerIndex)
{
    // Same pattern as shader_get_uniform, but the name is looked up among the samplers.
    RValue_SetReal(result, -1);
    if (const ShaderRecord* r = ShaderArg(args)) RValue_SetReal(result, Shader_FindSampler(r, Arg_GetString(args, 1)));
}

FUNCTION_BUILTIN(F_ShaderSetUniformI)
{
    Shader_PrepareForUniforms();
    // Argument 0 is the uniform, so the values number argc - 1: three arguments carry two values.
    // Values after the fourth are ignored, and the lower bound keeps the count from going
    // negative.
    const int n = std::clamp(argc - 1, 0, 4);
    int v[4] = {};
    for (int i = 0; i < n; ++i) {
        const double d = Arg_GetReal(args, i + 1);
        // Converting a double outside the int range is undefined in C++, so large values stick to
        // the limits: 3e9 gives 2147483647. NaN fails d == d and becomes 0.
        v[i] = d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? int(-2147483647 - 1) : d == d ? int(d) : 0;
    }
    Shader_SetUniformInt(Arg_GetInt32(args, 0), n, v);
}

FUNCTION_BUILTIN(F_ShaderSetUniformF)
{
    Shader_PrepareForUniforms();
    const int n = std::clamp(argc - 1, 0, 4);
    float v[4] = {};
    // Unset components stay 0 in v, but only the first n are announced to the setter.
    for (int i = 0; i < n; ++i) v[i] = Arg_GetFloat(args, i + 1);
    Shader_SetUniformFloat(Arg_GetInt32(args, 0), n, v);
}

// The first row of the array argument; null after the error.
const ValueArrayRow* ArrayRow(RValue* args)
{
    // The kind is tested before pArr is read, because the pointer is meaningful only for an array
    // value.
    if (RValue_Kind(&args[1]) != VALUE_ARRAY || !args[1].pArr) {
        Error_ReportRuntime("Illegal argument type", false);
        return nullptr;
    }
    const ValueArray* a = args[1].pArr;
    // A row that passes has at least one element, so callers never hand an empty block to the
    // setters.
    if (a->rowCount < 1 || !a->rows || a->rows[0].length < 1) {
        Error_ReportRuntime("Illegal array count", false);
        return nullptr;
    }
    return &a->rows[0];
}

// Converts the first n items of a row to int or float. The items are read directly with no bounds
// test, so n must not exceed row.length; callers pass the length itself or a smaller multiple of
// 16. The int form limits large values and turns NaN into 0, as shader_set_uniform_i does.
template <typename T>
std::vector<T> Elements(const ValueArrayRow& row, int n)
{
    std::vector<T> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double d = RValue_ToReal(&row.items[i]);
        if constexpr (std::is_same_v<T, int>)
            out[size_t(i)] = d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? int(-2147483647 - 1) : d == d ? int(d) : 0;
        else
            out[size_t(i)] = float(d);
    }
    return out;
}

FUNCTION_BUILTIN(F_ShaderSetUniformIArray)
{
    // Runs before the array is checked, so it happens even when the argument is then refused.
    Shader_PrepareForUniforms();
    const ValueArrayRow* row = ArrayRow(args);
    if (!row) return;
    // The vector owns the converted values and has to live until the setter below has returned.
    const std::vector<int> v = Elements<int>(*row, row->length);
    Shader_SetUniformIntArray(Arg_GetInt32(args, 0), row->length, v.data());
}

FUNCTION_BUILTIN(F_ShaderSetUniformFArray)
{
    Shader_PrepareForUniforms();
    const ValueArrayRow* row = ArrayRow(args);
    if (!row) return;
    const std::vector<float> v = Elements<float>(*row, row->length);
    Shader_SetUniformFloatArray(Arg_GetInt32(args, 0), row->length, v.data());
}

// Takes only the uniform from the script. The matrix is the current world transform, copied at the
// time of the call, so later transform changes need another call.
FUNCTION_BUILTIN(F_ShaderSetUniformMatrix)
{
    Shader_PrepareForUniforms();
    float world[16];
    Transform_GetMatrix(Transform_World, world);
    Shader_SetUniformMatrixArray(Arg_GetInt32(args, 0), 1, world);
}

FUNCTION_BUILTIN(F_ShaderSetUniformMatrixArray)
{
    Shader_PrepareForUniforms();
    if (RValue_Kind(&args[1]) != VALUE_ARRAY || !args[1].pArr) {
        Error_ReportRuntime("Illegal argument type", false);
        return;
    }
    const ValueArray* a = args[1].pArr;
    // Rounds down to whole matrices: 40 elements give 32, so two matrices are sent and the last 8
    // elements are dropped. Fewer than 16 give 0 and end in the error below.
    const int length = a->rowCount > 0 && a->rows ? (a->rows[0].length / 16) * 16 : 0;
    if (length == 0) {
        Error_ReportRuntime("Illegal array count", false);
        return;
    }
    const std::vector<float> v = Elements<float>(a->rows[0], length);
    Shader_SetUniformMatrixArray(Arg_GetInt32(args, 0), length / 16, v.data());
}

FUNCTION_BUILTIN(F_ShaderIsCompiled)
{
    RValue_SetReal(result, 0);
    // A bad handle answers 0 after the error, the same number as a shader that failed to compile.
    if (const ShaderRecord* r = ShaderArg(args)) RValue_SetReal(result, r->hasError ? 0 : 1);
}

FUNCTION_BUILTIN(F_ShadersAreSupported)
{
    const GpuCaps caps = GpuDevice_Get()->Caps();
    // Only the low word holds the version in Direct3D's shader version values: 0xFFFE0300 leaves
    // 0x300 and passes, while 0x104 is below 0x200 and fails. Vertex and pixel shaders must both
    // pass.
    const bool ok = (caps.vertexShaderVersion & 0xFFFF) >= 0x200 && (caps.pixelShaderVersion & 0xFFFF) >= 0x200;
    RValue_SetReal(result, ok ? 1 : 0);
}

FUNCTION_BUILTIN(F_TextureSetStage)
{
    // Drawing already batched must go out before the stage changes, or it would use the new
    // texture.
    VertexBatch_Flush();
    const TextureValue t = TextureHandle_PlatformTexture(Arg_GetPtrOrInt(args, 1));
    // An unknown handle leaves the stage as it is. The texture pointer itself is not tested here,
    // only whether the handle was known.
    if (t.known) D3DTexture_SetStageForDraw(Arg_GetInt32(args, 0), t.texture);
}

FUNCTION_BUILTIN(F_TextureGetTexelWidth)
{
    const PlatformTexture* t = TextureHandle_PlatformTexture(Arg_GetPtrOrInt(args, 0)).texture;
    // The size of one texel in texture coordinates: a width of 256 gives 0.00390625. The test on
    // the width avoids a division by zero, and 1.0 is the answer without a usable texture.
    RValue_SetReal(result, t && t->width > 0 ? 1.0 / double(t->width) : 1.0);
}

FUNCTION_BUILTIN(F_TextureGetTexelHeight)
{
    const PlatformTexture* t = TextureHandle_PlatformTexture(Arg_GetPtrOrInt(args, 0)).texture;
    RValue_SetReal(result, t && t->height > 0 ? 1.0 / double(t->height) : 1.0);
}

} // namespace

void Shader_RegisterBuiltins()
{
    Builtin_Register("shader_set", F_ShaderSet, 1, 0);
    Builtin_Register("shader_reset", F_ShaderReset, 1, 0);
    Builtin_Register("shader_current", F_ShaderCurrent, 0, 0);
    Builtin_Register("shader_get_uniform", F_ShaderGetUniform, 2, 0);
    Builtin_Register("shader_get_sampler_index", F_ShaderGetSamplerIndex, 2, 0);
    // -1 in place of a count goes with the two builtins that work out their number of values from
    // argc.
    Builtin_Register("shader_set_uniform_i", F_ShaderSetUniformI, -1, 0);
    Builtin_Register("shader_set_uniform_f", F_ShaderSetUniformF, -1, 0);
    Builtin_Register("shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2, 0);
    Builtin_Register("shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2, 0);
    Builtin_Register("shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1, 0);
    Builtin_Register("shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2, 0);
    Builtin_Register("shader_is_compiled", F_ShaderIsCompiled, 1, 0);
    Builtin_Register("shaders_are_supported", F_ShadersAreSupported, 0, 0);
    Builtin_Register("texture_set_stage", F_TextureSetStage, 2, 0);
    Builtin_Register("texture_get_texel_width", F_TextureGetTexelWidth, 1, 0);
    Builtin_Register("texture_get_texel_height", F_TextureGetTexelHeight, 1, 0);
}
