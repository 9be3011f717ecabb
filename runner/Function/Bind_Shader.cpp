// The shader builtins: choosing a shader, finding and setting its uniforms,
// and binding textures to sampler stages (Graphics/Shader_Script,
// Graphics/Texture_Script).
#include <algorithm>
#include <vector>

#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/Shader.h"
#include "Graphics/Shader_Script.h"
#include "Graphics/Texture_Script.h"
#include "Graphics/VertexBatch.h"

using namespace binding;

namespace {

// The lookups answer Answer, and a shader index that names no shader is
// reported as an illegal handle before any other argument is read.
template <int Answer>
struct IfShader {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        RValue_SetReal(result, Answer);
        if (Shader_Exists(Arg_GetInt64(args, 0))) return true;
        Error_ReportRuntime("Illegal shader handle", false);
        return false;
    }
};

// shader_reset takes no argument: any is reported and the call does nothing.
struct TakesNone {
    static bool Runs(RValue*, int32_t argc, const RValue*)
    {
        if (argc == 0) return true;
        Error_ReportRuntime("shader_set: Illegal argument count", false);
        return false;
    }
};

// Stays hand-written: it reads one to four values after the handle.
FUNCTION_BUILTIN(F_ShaderSetUniformI)
{
    Shader_PrepareForUniforms();
    const int n = std::clamp(argc - 1, 0, 4);
    int v[4] = {};
    for (int i = 0; i < n; ++i) v[i] = Shader_UniformInt(Arg_GetReal(args, i + 1));
    Shader_SetUniformInt(Arg_GetInt32(args, 0), n, v);
}

// Stays hand-written: it reads one to four values after the handle.
FUNCTION_BUILTIN(F_ShaderSetUniformF)
{
    Shader_PrepareForUniforms();
    const int n = std::clamp(argc - 1, 0, 4);
    float v[4] = {};
    for (int i = 0; i < n; ++i) v[i] = Arg_GetFloat(args, i + 1);
    Shader_SetUniformFloat(Arg_GetInt32(args, 0), n, v);
}

// The first row of the array argument; null after the error.
const ValueArrayRow* ArrayRow(RValue* args)
{
    if (RValue_Kind(&args[1]) != VALUE_ARRAY || !args[1].pArr) {
        Error_ReportRuntime("Illegal argument type", false);
        return nullptr;
    }
    const ValueArray* a = args[1].pArr;
    if (a->rowCount < 1 || !a->rows || a->rows[0].length < 1) {
        Error_ReportRuntime("Illegal array count", false);
        return nullptr;
    }
    return &a->rows[0];
}

template <typename T>
std::vector<T> Elements(const ValueArrayRow& row, int n)
{
    std::vector<T> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double d = RValue_ToReal(&row.items[i]);
        if constexpr (std::is_same_v<T, int>)
            out[size_t(i)] = Shader_UniformInt(d);
        else
            out[size_t(i)] = float(d);
    }
    return out;
}

// Stays hand-written: it reads a script array.
FUNCTION_BUILTIN(F_ShaderSetUniformIArray)
{
    Shader_PrepareForUniforms();
    const ValueArrayRow* row = ArrayRow(args);
    if (!row) return;
    const std::vector<int> v = Elements<int>(*row, row->length);
    Shader_SetUniformIntArray(Arg_GetInt32(args, 0), row->length, v.data());
}

// Stays hand-written: it reads a script array.
FUNCTION_BUILTIN(F_ShaderSetUniformFArray)
{
    Shader_PrepareForUniforms();
    const ValueArrayRow* row = ArrayRow(args);
    if (!row) return;
    const std::vector<float> v = Elements<float>(*row, row->length);
    Shader_SetUniformFloatArray(Arg_GetInt32(args, 0), row->length, v.data());
}

// Stays hand-written: it reads a script array.
FUNCTION_BUILTIN(F_ShaderSetUniformMatrixArray)
{
    Shader_PrepareForUniforms();
    if (RValue_Kind(&args[1]) != VALUE_ARRAY || !args[1].pArr) {
        Error_ReportRuntime("Illegal argument type", false);
        return;
    }
    const ValueArray* a = args[1].pArr;
    const int length = a->rowCount > 0 && a->rows ? (a->rows[0].length / 16) * 16 : 0;
    if (length == 0) {
        Error_ReportRuntime("Illegal array count", false);
        return;
    }
    const std::vector<float> v = Elements<float>(a->rows[0], length);
    Shader_SetUniformMatrixArray(Arg_GetInt32(args, 0), length / 16, v.data());
}

// Stays hand-written: it reads the stage only once the texture is known.
FUNCTION_BUILTIN(F_TextureSetStage)
{
    VertexBatch_Flush();
    const intptr_t handle = Arg_GetPtrOrInt(args, 1);
    if (Texture_HandleKnown(handle)) Texture_SetStageOf(Arg_GetInt32(args, 0), handle);
}

} // namespace

void Shader_RegisterBuiltins()
{
    Bind<Shader_SetByIndex>("shader_set", 1, 0);
    Bind<Shader_ResetForScript, TakesNone>("shader_reset", 1, 0);
    Bind<Shader_PendingIndex>("shader_current", 0, 0);
    Bind<Shader_FindUniformAt, IfShader<-1>>("shader_get_uniform", 2, 0);
    Bind<Shader_FindSamplerAt, IfShader<-1>>("shader_get_sampler_index", 2, 0);
    Builtin_Register("shader_set_uniform_i", F_ShaderSetUniformI, -1, 0);
    Builtin_Register("shader_set_uniform_f", F_ShaderSetUniformF, -1, 0);
    Builtin_Register("shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2, 0);
    Builtin_Register("shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2, 0);
    Bind<Shader_SetUniformWorldMatrix>("shader_set_uniform_matrix", 1, 0);
    Builtin_Register("shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2, 0);
    Bind<Shader_IsCompiledAt, IfShader<0>>("shader_is_compiled", 1, 0);
    Bind<Shader_AreSupported>("shaders_are_supported", 0, 0);
    Builtin_Register("texture_set_stage", F_TextureSetStage, 2, 0);
    Bind<Texture_TexelWidthOf, Always, PointerOrInt>("texture_get_texel_width", 1, 0);
    Bind<Texture_TexelHeightOf, Always, PointerOrInt>("texture_get_texel_height", 1, 0);
}
