// The gpu state builtins, one declaration each, in the order of their ids:
// the setters, the getters, the state stack and the whole state as a
// ds_map. Each checks its argument count first: a wrong count is a runtime
// error report and the call answers its start value (-1 for most, 0 for a
// few getters). A builtin that takes its values one by one or as one array,
// or answers an array, stays hand-written.
#include <cstddef>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_ScriptMatrix.h"
#include "Graphics/GpuState.h"
#include "Graphics/GpuState_Map.h"
#include "Graphics/GpuState_Script.h"

using namespace binding;

namespace
{

// The one way out for the error messages here. It returns void, so a handler can write return
// Report(...) and leave in one step; the script then gets whatever the handler stored in result
// beforehand.
void Report(const char* message)
{
    Error_ReportRuntime(message, false);
}

// A message as a template argument.
template <std::size_t N> struct Says {
    // Public, so that Says can be the type of a template parameter. N counts the closing zero of
    // the literal ("abc" gives N = 4), so text is a complete C string.
    char text[N];
    // Not explicit, because a row passes a bare string literal and relies on it converting to Says
    // with N deduced from its length.
    constexpr Says(const char (&t)[N])
    {
        // The characters are copied since a pointer to a string literal can't be a template
        // argument. The copy belongs to the template argument, which has static storage, so
        // Message.text stays valid whenever the handler runs.
        for (std::size_t i = 0; i < N; ++i) text[i] = t[i];
    }
};

// The handler of a row that answers Start, then refuses any argument count
// but Count with the message, then reads its kinds and calls.
template <auto Fn, int Start, int32_t Count, Says Message, class... Kinds>
void Counted(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // Stored before the count is checked, so a refused call still answers Start.
    RValue_SetReal(result, Start);
    // No argument is read before this check, so the kinds below can count on exactly Count
    // arguments being there.
    if (argc != Count) return Report(Message.text);
    // Fixed kinds supply a constant and use up no script argument, which is why Count can be
    // smaller than the number of kinds.
    Handler<Fn, Always, Kinds...>(result, self, other, argc, args);
}

// Makes a separate Counted handler for each combination of function, start value, count, message
// and kinds, and registers it under the name. Count is what the handler enforces and argumentCount
// is what the table is told; the rows here give the same number for both.
template <auto Fn, int Start, int32_t Count, Says Message, class... Kinds>
void Row(const char* name, int32_t argumentCount)
{
    // The table takes a plain function pointer with nowhere to keep data for a row, so everything
    // specific to the row is in the template arguments.
    Builtin_Register(name, Counted<Fn, Start, Count, Message, Kinds...>, argumentCount, 0);
}

// Puts a render state in a row's kinds as a constant. With RS<GpuRS_Cull>, Int the call becomes
// GpuState_SetRenderValue(GpuRS_Cull, value), with value from the script's first argument.
template <uint32_t State> using RS = Fixed<State>;

// Arguments given one by one or as one array: the values as reals, or false
// after reporting the count or array message.
bool ReadValues(int argc, RValue* args, int n, bool atLeast, double* out, const char* countMessage,
                const char* arrayMessage)
{
    // The count is tested first, so args[0] is looked at only when it exists. A single argument
    // that isn't an array goes on to the count check below.
    if (argc == 1 && RValue_Kind(&args[0]) == VALUE_ARRAY) {
        // With no output buffer and a capacity of 0, this call serves only to learn the length.
        const int length = ScriptMatrix_Read(&args[0], nullptr, 0);
        // With atLeast a longer array passes and its extra items are ignored: for n = 2, three
        // items are accepted and the first two used. Without it the length must be exactly n.
        if (atLeast ? length < n : length != n) {
            Report(arrayMessage);
            return false;
        }
        // Items are converted one at a time into doubles, so each caller can narrow them as it
        // needs, to an integer or a float.
        for (int i = 0; i < n; ++i) {
            RValue* item = RValue_ArrayElementPtr(&args[0], i);
            // An element with no value behind it counts as 0.
            out[i] = item ? RValue_ToReal(item) : 0.0;
        }
        return true;
    }
    // Separate arguments must number exactly n; atLeast loosens the rule for arrays only.
    if (argc != n) {
        Report(countMessage);
        return false;
    }
    // Reached only with argc equal to n, so each index is within args. On either false return out
    // has not been written, and the callers must not use it.
    for (int i = 0; i < n; ++i) out[i] = RValue_ToReal(&args[i]);
    return true;
}

int32_t ToInt(double d)
{
    // Converting a double outside the int32_t range is undefined in C++, so the range is tested
    // first. 3000000000.0 gives INT32_MIN, and so does NaN, since both comparisons are false for
    // it. The upper bound is exclusive because 2147483648 is one past the largest int32_t.
    return d >= -2147483648.0 && d < 2147483648.0 ? int32_t(d) : INT32_MIN;
}

// Stays hand-written: it takes its values one by one or as one array.
FUNCTION_BUILTIN(F_GpuSetFog)
{
    // The answer stays -1 whether the call succeeds or is refused, as in the other hand-written
    // setters.
    RValue_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, false, v,
                    "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                    "gpu_set_fog() - invalid array (must be 4 values)"))
        return;
    // Enable and colour go as integers, so an enable of 0.5 arrives as 0; start and end keep their
    // fractions as floats.
    GpuState_SetFog(ToInt(v[0]), ToInt(v[1]), float(v[2]), float(v[3]));
}

// Stays hand-written: it takes its values one by one or as one array.
FUNCTION_BUILTIN(F_GpuSetBlendModeExt)
{
    RValue_SetReal(result, -1);
    double v[2];
    // The only caller that passes true for atLeast, so an array longer than two is accepted here.
    if (!ReadValues(argc, args, 2, true, v, "gpu_set_blendmode_ext() - should be passed two parameters",
                    "gpu_set_blendmode_ext() - invalid array (must be 2 values)"))
        return;
    // Converted through ToInt first, because a negative double can't be cast straight to uint32_t
    // with a defined result.
    const uint32_t src = uint32_t(ToInt(v[0])), dest = uint32_t(ToInt(v[1]));
    // The same pair is given for colour and for alpha, with false as the last argument where the
    // separate-alpha builtin passes true.
    GpuState_SetBlendFactors(src, dest, src, dest, false);
}

// Stays hand-written: it takes its values one by one or as one array.
FUNCTION_BUILTIN(F_GpuSetBlendModeExtSepAlpha)
{
    RValue_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, false, v, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                    "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)"))
        return;
    // The array order is colour source, colour destination, alpha source, alpha destination, the
    // order in which gpu_get_blendmode_ext_sepalpha answers them.
    GpuState_SetBlendFactors(uint32_t(ToInt(v[0])), uint32_t(ToInt(v[1])), uint32_t(ToInt(v[2])), uint32_t(ToInt(v[3])),
                             true);
}

// Stays hand-written: it takes its values one by one or as one array.
FUNCTION_BUILTIN(F_GpuSetColourWriteEnable)
{
    RValue_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, false, v, "gpu_set_colourwriteenable() - should be passed four parameters",
                    "gpu_set_colourwriteenable() - invalid array (must be 4 values)"))
        return;
    // Passed as integers and in script order; the getter answers its four items from bits 0 to 3
    // of the stored mask.
    const int32_t values[4] = {ToInt(v[0]), ToInt(v[1]), ToInt(v[2]), ToInt(v[3])};
    GpuState_SetColourWrite(values);
}

// Reads one render state as its raw 32 bits. A state that holds a float comes back as its bit
// pattern and needs GpuState_BitsFloat, not a numeric cast.
uint32_t State(uint32_t state)
{
    return CGpuState::GetRenderState(state);
}

// Stays hand-written: it answers an array, the fog colour at full precision.
FUNCTION_BUILTIN(F_GpuGetFog)
{
    RValue_SetReal(result, 0);
    // The second item is only a placeholder for the colour, which is written after the array has
    // been made. Fog start and end are stored as float bits, hence the decoding.
    const float values[4] = {State(GpuRS_Fog) != 0 ? 1.0f : 0.0f, 0.0f, GpuState_BitsFloat(State(GpuRS_FogStart)),
                             GpuState_BitsFloat(State(GpuRS_FogEnd))};
    // Must come before the colour is set, since it is what makes result an array.
    ScriptMatrix_Return(result, values, 4);
    // The colour as an unsigned device colour does not fit a float exactly.
    RValue colour;
    // A double holds any 32-bit value exactly, while a float has 24 significant bits: 4278190081
    // would come back as 4278190080.
    RValue_SetReal(&colour, double(State(GpuRS_FogColour)));
    // Index 1 replaces the placeholder, giving enable, colour, start, end, the same order that
    // gpu_set_fog takes.
    ValueArray_SetElement(result, &colour, 1);
}

// Stays hand-written: it checks its argument count and answers an array.
FUNCTION_BUILTIN(F_GpuGetBlendModeExt)
{
    RValue_SetReal(result, -1);
    // Leaves the -1 stored above as the answer; no array is made.
    if (argc != 0) return Report("gpu_get_blendmode_ext() - shouldn't take any arguments");
    // Only the colour pair is answered; the alpha factors come from the separate-alpha getter.
    const float v[2] = {float(State(GpuRS_SrcBlend)), float(State(GpuRS_DestBlend))};
    ScriptMatrix_Return(result, v, 2);
}

// Stays hand-written: it checks its argument count and answers an array.
FUNCTION_BUILTIN(F_GpuGetBlendModeExtSepAlpha)
{
    RValue_SetReal(result, -1);
    if (argc != 0) return Report("gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments");
    const float v[4] = {float(State(GpuRS_SrcBlend)), float(State(GpuRS_DestBlend)), float(State(GpuRS_SrcBlendAlpha)),
                        float(State(GpuRS_DestBlendAlpha))};
    ScriptMatrix_Return(result, v, 4);
}

// Stays hand-written: it checks its argument count and answers an array.
FUNCTION_BUILTIN(F_GpuGetColourWriteEnable)
{
    // A refused call answers 0 here, where the two blend getters above answer -1.
    RValue_SetReal(result, 0);
    if (argc != 0) return Report("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
    const uint32_t mask = State(GpuRS_ColourWrite);
    // One bit for each item, lowest first: a mask of 5 (binary 0101) answers 1, 0, 1, 0.
    const float v[4] = {float(mask & 1), float((mask >> 1) & 1), float((mask >> 2) & 1), float((mask >> 3) & 1)};
    ScriptMatrix_Return(result, v, 4);
}

// The name must be a string literal, as the message is built by joining adjacent literals. The
// text is split after \x0c because a hex escape takes in every hex digit that follows, and the
// next letter, a, is one.
#define TRUE_FALSE(name)                                                                                               \
    name "() - wrong number of parameters (takes a single true\x0c"                                                    \
         "alse parameter)"

// The texture filter and repeat setters, under one spelling.
void GpuTexFilterSetters_Bind(const char* filter, const char* filterExt, const char* repeat, const char* repeatExt)
{
    // The names are run-time parameters but the messages are template arguments, so a call under
    // either spelling reports the same message.
    Row<GpuState_SetTexFilterAll, -1, 1, "gpu_set_texfilter() - should be passed a single parameter", Bool>(filter, 1);
    // The _ext forms take the stage as their first argument; the plain forms take only the value
    // and use the All functions.
    Row<GpuState_SetTexFilter, -1, 2,
        "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)", Int, Bool>(filterExt, 2);
    Row<GpuState_SetTexRepeatAll, -1, 1, "gpu_set_texrepeat() - should be passed a single parameter", Bool>(repeat, 1);
    Row<GpuState_SetTexRepeat, -1, 2,
        "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)", Int, Bool>(repeatExt, 2);
}

// Binds the setters. Rows that differ only in the state or sampler setting share one function and
// name the setting with a Fixed kind. Setters that also accept an array are registered directly,
// with their own handlers.
void GpuSetters_Bind()
{
    // Blending and the depth test read their argument as an Int and store it as a value, unlike
    // the depth write and alpha test switches, which go through SetRenderFlag with a Bool.
    Row<GpuState_SetRenderValue, -1, 1, TRUE_FALSE("gpu_set_blendenable"), RS<GpuRS_Blend>, Int>("gpu_set_blendenable",
                                                                                                 1);
    Row<GpuState_SetRenderValue, -1, 1, TRUE_FALSE("gpu_set_ztestenable"), RS<GpuRS_DepthTest>, Int>(
        "gpu_set_ztestenable", 1);
    Row<GpuState_SetRenderValue, -1, 1, "gpu_set_zfunc() - should be passed a single parameter", RS<GpuRS_DepthFunc>,
        Int>("gpu_set_zfunc", 1);
    Row<GpuState_SetRenderFlag, -1, 1, TRUE_FALSE("gpu_set_zwriteenable"), RS<GpuRS_DepthWrite>, Bool>(
        "gpu_set_zwriteenable", 1);
    // Registered with -1 because the call may have one argument (an array) or four; ReadValues
    // does the checking.
    Builtin_Register("gpu_set_fog", &F_GpuSetFog, -1, 0);
    Row<GpuState_SetRenderValue, -1, 1, "gpu_set_cullmode() - should be passed a single parameter", RS<GpuRS_Cull>,
        Int>("gpu_set_cullmode", 1);
    Row<GpuState_SetBlendMode, -1, 1, "gpu_set_blendmode() - should be passed a single parameter", Int>(
        "gpu_set_blendmode", 1);
    Builtin_Register("gpu_set_blendmode_ext", &F_GpuSetBlendModeExt, -1, 0);
    Builtin_Register("gpu_set_blendmode_ext_sepalpha", &F_GpuSetBlendModeExtSepAlpha, -1, 0);
    // Both spellings share one handler, so their behaviour and messages can't drift apart.
    Builtin_Register("gpu_set_colorwriteenable", &F_GpuSetColourWriteEnable, -1, 0);
    Builtin_Register("gpu_set_colourwriteenable", &F_GpuSetColourWriteEnable, -1, 0);
    Row<GpuState_SetRenderFlag, -1, 1, TRUE_FALSE("gpu_set_alphatestenable"), RS<GpuRS_AlphaTest>, Bool>(
        "gpu_set_alphatestenable", 1);
    Row<GpuState_SetRenderValue, -1, 1, "gpu_set_alphatestref() - should be passed a single parameter",
        RS<GpuRS_AlphaRef>, Int>("gpu_set_alphatestref", 1);
    Row<GpuState_SetRenderValue, -1, 1, "gpu_set_alphatestfunc() - should be passed a single parameter",
        RS<GpuRS_AlphaFunc>, Int>("gpu_set_alphatestfunc", 1);
    GpuTexFilterSetters_Bind("gpu_set_texfilter", "gpu_set_texfilter_ext", "gpu_set_texrepeat",
                             "gpu_set_texrepeat_ext");
    GpuTexFilterSetters_Bind("gpu_set_tex_filter", "gpu_set_tex_filter_ext", "gpu_set_tex_repeat",
                             "gpu_set_tex_repeat_ext");
    // Without a stage the call goes to the SetSamplers functions, which get just the setting and
    // the value.
    Row<GpuState_SetSamplersValue, -1, 1, "gpu_set_texmipfilter() - should be passed a single parameter",
        Fixed<GpuSS_MipFilter>, Int>("gpu_set_tex_mip_filter", 1);
    // The constant sits between two script arguments: a call with (2, 1) becomes
    // GpuState_SetSamplerValue(2, GpuSS_MipFilter, 1).
    Row<GpuState_SetSamplerValue, -1, 2,
        "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)", Int,
        Fixed<GpuSS_MipFilter>, Int>("gpu_set_tex_mip_filter_ext", 2);
    // Bias and the mip limits are read as Float and go through the Real functions, so fractions
    // survive; an Int kind would lose them.
    Row<GpuState_SetSamplersReal, -1, 1, "gpu_set_texmipbias() - should be passed a single parameter",
        Fixed<GpuSS_MipBias>, Float>("gpu_set_tex_mip_bias", 1);
    Row<GpuState_SetSamplerReal, -1, 2,
        "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)", Int, Fixed<GpuSS_MipBias>,
        Float>("gpu_set_tex_mip_bias_ext", 2);
    Row<GpuState_SetSamplersReal, -1, 1, "gpu_set_texminmip() - should be passed a single parameter",
        Fixed<GpuSS_MinMip>, Float>("gpu_set_tex_min_mip", 1);
    Row<GpuState_SetSamplerReal, -1, 2,
        "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)", Int, Fixed<GpuSS_MinMip>,
        Float>("gpu_set_tex_min_mip_ext", 2);
    Row<GpuState_SetSamplersReal, -1, 1, "gpu_set_texmaxmip() - should be passed a single parameter",
        Fixed<GpuSS_MaxMip>, Float>("gpu_set_tex_max_mip", 1);
    Row<GpuState_SetSamplerReal, -1, 2,
        "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)", Int, Fixed<GpuSS_MaxMip>,
        Float>("gpu_set_tex_max_mip_ext", 2);
    // Anisotropy has setters of its own instead of the generic sampler ones, although its getters
    // use the generic GpuState_GetSamplerValue.
    Row<GpuState_SetTexMaxAnisoAll, -1, 1, "gpu_set_texmaxaniso() - should be passed a single parameter", Int>(
        "gpu_set_tex_max_aniso", 1);
    Row<GpuState_SetTexMaxAniso, -1, 2,
        "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)", Int, Int>(
        "gpu_set_tex_max_aniso_ext", 2);
    Row<GpuState_SetSamplersValue, -1, 1, "gpu_set_texmipenable() - should be passed a single parameter",
        Fixed<GpuSS_MipEnable>, Int>("gpu_set_tex_mip_enable", 1);
    Row<GpuState_SetSamplerValue, -1, 2,
        "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,enable)", Int,
        Fixed<GpuSS_MipEnable>, Int>("gpu_set_tex_mip_enable_ext", 2);
}

// Joins adjacent literals, so the name must be a literal and not a const char* variable.
#define NO_ARGUMENTS(name) name "() - shouldn't take any arguments"

// The texture filter and repeat getters, under one spelling.
void GpuTexFilterGetters_Bind(const char* filter, const char* filterExt, const char* repeat, const char* repeatExt)
{
    // A getter can answer only one stage, so the form without an argument reads stage 0: the call
    // is GpuState_GetTexFilter(0).
    Row<GpuState_GetTexFilter, 0, 0, "gpu_get_texfilter() - shouldn't take any arguments", Fixed<0>>(filter, 0);
    Row<GpuState_GetTexFilter, 0, 1, "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
        Int>(filterExt, 1);
    Row<GpuState_GetTexRepeat, 0, 0, "gpu_get_texrepeat() - shouldn't take any arguments", Fixed<0>>(repeat, 0);
    Row<GpuState_GetTexRepeat, 0, 1, "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index",
        Int>(repeatExt, 1);
}

// Binds the getters. The start value shows only when the count is wrong: 0 for the render state
// and filter rows, -1 for the blend mode and sampler rows. Flag getters serve the on/off states
// and value getters the numeric ones.
void GpuGetters_Bind()
{
    Row<GpuState_GetRenderFlag, 0, 0, NO_ARGUMENTS("gpu_get_blendenable"), RS<GpuRS_Blend>>("gpu_get_blendenable", 0);
    Row<GpuState_GetRenderFlag, 0, 0, NO_ARGUMENTS("gpu_get_ztestenable"), RS<GpuRS_DepthTest>>("gpu_get_ztestenable",
                                                                                                0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_zfunc"), RS<GpuRS_DepthFunc>>("gpu_get_zfunc", 0);
    Row<GpuState_GetRenderFlag, 0, 0, NO_ARGUMENTS("gpu_get_zwriteenable"), RS<GpuRS_DepthWrite>>(
        "gpu_get_zwriteenable", 0);
    // The array getters are registered directly, because ScriptMatrix_Return fills in their
    // result.
    Builtin_Register("gpu_get_fog", &F_GpuGetFog, 0, 0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_cullmode"), RS<GpuRS_Cull>>("gpu_get_cullmode", 0);
    Row<GpuState_GetBlendMode, -1, 0, NO_ARGUMENTS("gpu_get_blendmode")>("gpu_get_blendmode", 0);
    Builtin_Register("gpu_get_blendmode_ext", &F_GpuGetBlendModeExt, 0, 0);
    Builtin_Register("gpu_get_blendmode_ext_sepalpha", &F_GpuGetBlendModeExtSepAlpha, 0, 0);
    // This row and the next three answer one blend factor each as a plain number, where the _ext
    // getters above answer arrays.
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_blendmode_src"), RS<GpuRS_SrcBlend>>(
        "gpu_get_blendmode_src", 0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_blendmode_dest"), RS<GpuRS_DestBlend>>(
        "gpu_get_blendmode_dest", 0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_blendmode_srcalpha"), RS<GpuRS_SrcBlendAlpha>>(
        "gpu_get_blendmode_srcalpha", 0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_blendmode_destalpha"), RS<GpuRS_DestBlendAlpha>>(
        "gpu_get_blendmode_destalpha", 0);
    Builtin_Register("gpu_get_colorwriteenable", &F_GpuGetColourWriteEnable, 0, 0);
    Builtin_Register("gpu_get_colourwriteenable", &F_GpuGetColourWriteEnable, 0, 0);
    Row<GpuState_GetRenderFlag, 0, 0, NO_ARGUMENTS("gpu_get_alphatestenable"), RS<GpuRS_AlphaTest>>(
        "gpu_get_alphatestenable", 0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_alphatestref"), RS<GpuRS_AlphaRef>>("gpu_get_alphatestref",
                                                                                                 0);
    Row<GpuState_GetRenderValue, 0, 0, NO_ARGUMENTS("gpu_get_alphatestfunc"), RS<GpuRS_AlphaFunc>>(
        "gpu_get_alphatestfunc", 0);
    GpuTexFilterGetters_Bind("gpu_get_texfilter", "gpu_get_texfilter_ext", "gpu_get_texrepeat",
                             "gpu_get_texrepeat_ext");
    GpuTexFilterGetters_Bind("gpu_get_tex_filter", "gpu_get_tex_filter_ext", "gpu_get_tex_repeat",
                             "gpu_get_tex_repeat_ext");
    // As with the filter getters, the form without a stage reads stage 0, here with the setting as
    // a second constant.
    Row<GpuState_GetSamplerValue, -1, 0, "gpu_get_texmipfilter() - shouldn't take any arguments", Fixed<0>,
        Fixed<GpuSS_MipFilter>>("gpu_get_tex_mip_filter", 0);
    Row<GpuState_GetSamplerValue, -1, 1,
        "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index", Int,
        Fixed<GpuSS_MipFilter>>("gpu_get_tex_mip_filter_ext", 1);
    // Settings written through the Real setters are read through the Real getter; the value getter
    // serves the ones written as integers.
    Row<GpuState_GetSamplerReal, -1, 0, "gpu_get_texmipbias() - shouldn't take any parameters", Fixed<0>,
        Fixed<GpuSS_MipBias>>("gpu_get_tex_mip_bias", 0);
    Row<GpuState_GetSamplerReal, -1, 1,
        "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index", Int,
        Fixed<GpuSS_MipBias>>("gpu_get_tex_mip_bias_ext", 1);
    Row<GpuState_GetSamplerReal, -1, 0, "gpu_get_texminmip() - shouldn't take any parameters", Fixed<0>,
        Fixed<GpuSS_MinMip>>("gpu_get_tex_min_mip", 0);
    Row<GpuState_GetSamplerReal, -1, 1,
        "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index", Int, Fixed<GpuSS_MinMip>>(
        "gpu_get_tex_min_mip_ext", 1);
    Row<GpuState_GetSamplerReal, -1, 0, "gpu_get_texmaxmip() - shouldn't take any parameters", Fixed<0>,
        Fixed<GpuSS_MaxMip>>("gpu_get_tex_max_mip", 0);
    Row<GpuState_GetSamplerReal, -1, 1, "gpu_get_texmaxmip_ext() - should take stage index", Int, Fixed<GpuSS_MaxMip>>(
        "gpu_get_tex_max_mip_ext", 1);
    Row<GpuState_GetSamplerValue, -1, 0, "gpu_get_texmaxaniso() - shouldn't take any parameters", Fixed<0>,
        Fixed<GpuSS_MaxAniso>>("gpu_get_tex_max_aniso", 0);
    Row<GpuState_GetSamplerValue, -1, 1, "gpu_get_texmaxaniso_ext() - should take stage index", Int,
        Fixed<GpuSS_MaxAniso>>("gpu_get_tex_max_aniso_ext", 1);
    Row<GpuState_GetSamplerValue, -1, 0, "gpu_get_texmipenable() - shouldn't take any parameters", Fixed<0>,
        Fixed<GpuSS_MipEnable>>("gpu_get_tex_mip_enable", 0);
    Row<GpuState_GetSamplerValue, -1, 1, "gpu_get_texmipenable_ext() - should take stage index", Int,
        Fixed<GpuSS_MipEnable>>("gpu_get_tex_mip_enable_ext", 1);
}

// Binds the state stack and the conversion of the whole state to and from a ds_map.
void GpuStack_Bind()
{
    // These three use Bind directly and not Row, so they get neither a start value nor a count
    // message from Counted.
    Bind<CGpuState::Push>("gpu_push_state", 0, 0);
    Bind<CGpuState::Pop>("gpu_pop_state", 0, 0);
    Bind<GpuState_ToMap>("gpu_get_state", 0, 0);
    // The map is given by its id, read as an Int. A wrong count answers -1 and leaves the state as
    // it was, since GpuState_FromMap isn't called.
    Row<GpuState_FromMap, -1, 1, "gpu_set_state() - wrong number of arguments - should take ds_map", Int>(
        "gpu_set_state", 1);
}

} // namespace

// The only function here visible to other files; the handlers and binding groups above have
// internal linkage and are reached through the builtin table.
void GpuState_RegisterBuiltins()
{
    // The three groups are registered in the id order given at the top of the file, so keep these
    // calls in this sequence.
    GpuSetters_Bind();
    GpuGetters_Bind();
    GpuStack_Bind();
}
