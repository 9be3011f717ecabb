// The gpu_* builtins: the render-state cache as scripts see it, its stack,
// and the whole state as a ds_map.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_ScriptMatrix.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/GpuState.h"

namespace {

// Returns void, which lets a void handler report and leave in one statement, as in return
// Report(message).
void Report(const char* message)
{
    Error_ReportRuntime(message, false);
}

// The state cache holds 32-bit words, so float states are kept as their bit pattern: 1.0f is
// stored as 0x3F800000, not as 1. GpuState_BitsFloat turns them back.
uint32_t Bits(float f)
{
    return GpuState_FloatBits(f);
}

// Arguments given one by one or as one array: the values as reals, or false
// after reporting the count or array message.
bool ReadValues(int argc, RValue* args, int n, bool atLeast, double* out, const char* countMessage,
                const char* arrayMessage)
{
    // Only a single argument that is an array selects the array form; a single number falls
    // through to the count test.
    if (argc == 1 && RValue_Kind(&args[0]) == VALUE_ARRAY) {
        // Called with no buffer and no room, just for the element count it returns.
        const int length = ScriptMatrix_Read(&args[0], nullptr, 0);
        // With atLeast a longer array is accepted and its tail ignored; without it the length must
        // match exactly.
        if (atLeast ? length < n : length != n) {
            Report(arrayMessage);
            return false;
        }
        for (int i = 0; i < n; ++i) {
            RValue* item = RValue_ArrayElementPtr(&args[0], i);
            // An element with no storage behind it counts as 0 and does not fail the call.
            out[i] = item ? RValue_ToReal(item) : 0.0;
        }
        return true;
    }
    // Given one by one, the number of arguments must be exact even when atLeast is set.
    if (argc != n) {
        Report(countMessage);
        return false;
    }
    for (int i = 0; i < n; ++i) out[i] = RValue_ToReal(&args[i]);
    return true;
}

// Casting a double outside the int32 range is undefined in C++, so the range is tested first.
// Fractions are cut towards zero, 2.9 giving 2. Values too large give INT32_MIN, and so does NaN,
// because it fails both comparisons.
int32_t ToInt(double d)
{
    return d >= -2147483648.0 && d < 2147483648.0 ? int32_t(d) : INT32_MIN;
}

// Writes the same value to each sampler in turn; there is no shared setting behind the samplers.
void SetAllSamplers(uint32_t state, uint32_t value)
{
    for (uint32_t i = 0; i < kGpuSamplers; ++i) CGpuState::SetSamplerState(i, state, value);
}

// A double holds any 32-bit value exactly, so even a full device colour passes through unchanged.
void ReturnUnsigned(RValue* result, uint32_t v)
{
    RValue_SetReal(result, double(v));
}

// Folds any non-zero word to 1. It matters for states stored as the script gave them: a blend
// enable set to 5 reads back as 1.
void ReturnFlag(RValue* result, uint32_t v)
{
    RValue_SetReal(result, v != 0 ? 1.0 : 0.0);
}

// For states kept as float bits. Sending such a word through ReturnUnsigned would show 1.0 as
// 1065353216.
void ReturnFloat(RValue* result, uint32_t bits)
{
    RValue_SetReal(result, double(GpuState_BitsFloat(bits)));
}

// The literal is split after \x0c because a hex escape takes in every hex digit that follows, and
// the next letter, a, is one. The name must be a string literal too, since the pieces are joined
// by the compiler.
#define TRUE_FALSE(name) name "() - wrong number of parameters (takes a single true\x0c" "alse parameter)"

} // namespace

// --- setters ---------------------------------------------------------------

#define RENDER_SETTER(handler, index, reader, message)                                                         \
    FUNCTION_BUILTIN(handler)                                                                                 \
    {                                                                                                         \
        RValue_SetReal(result, -1);                                                                           \
        if (argc != 1) return Report(message);                                                                \
        CGpuState::SetRenderState(index, reader);                                                             \
    }

// In each handler the reader expression is pasted in after the argc test, so args[0] is not
// touched when the count is wrong. The result is -1 on success too. Some flags are stored as the
// integer given, while those read by Arg_GetBool are reduced to 1 or 0 first.
RENDER_SETTER(F_GpuSetBlendEnable, GpuRS_Blend, uint32_t(Arg_GetInt32(args, 0)), TRUE_FALSE("gpu_set_blendenable"))
RENDER_SETTER(F_GpuSetZTestEnable, GpuRS_DepthTest, uint32_t(Arg_GetInt32(args, 0)), TRUE_FALSE("gpu_set_ztestenable"))
RENDER_SETTER(F_GpuSetZFunc, GpuRS_DepthFunc, uint32_t(Arg_GetInt32(args, 0)),
              "gpu_set_zfunc() - should be passed a single parameter")
RENDER_SETTER(F_GpuSetZWriteEnable, GpuRS_DepthWrite, Arg_GetBool(args, 0) ? 1u : 0u, TRUE_FALSE("gpu_set_zwriteenable"))
RENDER_SETTER(F_GpuSetCullMode, GpuRS_Cull, uint32_t(Arg_GetInt32(args, 0)),
              "gpu_set_cullmode() - should be passed a single parameter")
RENDER_SETTER(F_GpuSetAlphaTestEnable, GpuRS_AlphaTest, Arg_GetBool(args, 0) ? 1u : 0u,
              TRUE_FALSE("gpu_set_alphatestenable"))
RENDER_SETTER(F_GpuSetAlphaTestRef, GpuRS_AlphaRef, uint32_t(Arg_GetInt32(args, 0)),
              "gpu_set_alphatestref() - should be passed a single parameter")
RENDER_SETTER(F_GpuSetAlphaTestFunc, GpuRS_AlphaFunc, uint32_t(Arg_GetInt32(args, 0)),
              "gpu_set_alphatestfunc() - should be passed a single parameter")

FUNCTION_BUILTIN(F_GpuSetFog)
{
    RValue_SetReal(result, -1);
    double v[4];
    // Accepts four arguments or one array of exactly four values, even when fog is being switched
    // off and only the first matters.
    if (!ReadValues(argc, args, 4, false, v,
                    "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                    "gpu_set_fog() - invalid array (must be 4 values)"))
        return;
    const int32_t enable = ToInt(v[0]);
    CGpuState::SetRenderState(GpuRS_Fog, uint32_t(enable));
    // Switching fog off leaves the cached colour, start and end as they were.
    if (enable == 0) return;
    // The script colour is converted before it is stored, and gpu_get_fog hands back this stored
    // form.
    CGpuState::SetRenderState(GpuRS_FogColour, Colour_ToD3DFloat(uint32_t(ToInt(v[1])), 1.0f));
    // Start and end are float states, so their bits are stored.
    CGpuState::SetRenderState(GpuRS_FogStart, Bits(float(v[2])));
    CGpuState::SetRenderState(GpuRS_FogEnd, Bits(float(v[3])));
}

namespace {
// Writes the colour factors, the alpha factors and the separate flag as one group. The alpha pair
// is filled even when separate is 0, because gpu_get_blendmode compares it with the colour pair to
// recognise a mode.
void SetBlend(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, uint32_t separate)
{
    CGpuState::SetRenderState(GpuRS_SrcBlend, src);
    CGpuState::SetRenderState(GpuRS_DestBlend, dest);
    CGpuState::SetRenderState(GpuRS_SrcBlendAlpha, srcAlpha);
    CGpuState::SetRenderState(GpuRS_DestBlendAlpha, destAlpha);
    CGpuState::SetRenderState(GpuRS_SeparateAlpha, separate);
}
} // namespace

FUNCTION_BUILTIN(F_GpuSetBlendMode)
{
    RValue_SetReal(result, -1);
    if (argc != 1) return Report("gpu_set_blendmode() - should be passed a single parameter");
    Blend_SetMode(Arg_GetInt32(args, 0));
    // Clears a separate flag left by an earlier gpu_set_blendmode_ext_sepalpha, which would
    // otherwise outlive the change of mode.
    CGpuState::SetRenderState(GpuRS_SeparateAlpha, 0);
}

FUNCTION_BUILTIN(F_GpuSetBlendModeExt)
{
    RValue_SetReal(result, -1);
    double v[2];
    // The one caller that allows longer arrays: the four values from
    // gpu_get_blendmode_ext_sepalpha can be passed here, and the first two are used.
    if (!ReadValues(argc, args, 2, true, v, "gpu_set_blendmode_ext() - should be passed two parameters",
                    "gpu_set_blendmode_ext() - invalid array (must be 2 values)"))
        return;
    const uint32_t src = uint32_t(ToInt(v[0])), dest = uint32_t(ToInt(v[1]));
    // Colour and alpha get the same factors, so the separate flag is off.
    SetBlend(src, dest, src, dest, 0);
}

FUNCTION_BUILTIN(F_GpuSetBlendModeExtSepAlpha)
{
    RValue_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, false, v, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                    "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)"))
        return;
    // The order is source, destination, source alpha, destination alpha, the same order the
    // matching getter returns.
    SetBlend(uint32_t(ToInt(v[0])), uint32_t(ToInt(v[1])), uint32_t(ToInt(v[2])), uint32_t(ToInt(v[3])), 1);
}

FUNCTION_BUILTIN(F_GpuSetColourWriteEnable)
{
    RValue_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, false, v, "gpu_set_colourwriteenable() - should be passed four parameters",
                    "gpu_set_colourwriteenable() - invalid array (must be 4 values)"))
        return;
    // Value i sets bit i of the mask: 1, 0, 1, 1 gives 1 + 4 + 8 = 13. ToInt cuts fractions, so
    // 0.5 counts as off. gpu_get_colourwriteenable unpacks the bits in the same order.
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (ToInt(v[i]) != 0) mask |= 1u << i;
    CGpuState::SetRenderState(GpuRS_ColourWrite, mask);
}

// Sampler setters: all samplers, or one stage (a stage above 7 does nothing).
#define SAMPLER_SETTERS(all, one, state, reader, allMessage, oneMessage)                                        \
    FUNCTION_BUILTIN(all)                                                                                     \
    {                                                                                                         \
        RValue_SetReal(result, -1);                                                                           \
        if (argc != 1) return Report(allMessage);                                                             \
        SetAllSamplers(state, reader(0));                                                                     \
    }                                                                                                         \
    FUNCTION_BUILTIN(one)                                                                                     \
    {                                                                                                         \
        RValue_SetReal(result, -1);                                                                           \
        if (argc != 2) return Report(oneMessage);                                                             \
        const uint32_t stage = uint32_t(Arg_GetInt32(args, 0));                                               \
        if (stage >= kGpuSamplers) return;                                                                    \
        CGpuState::SetSamplerState(stage, state, reader(1));                                                  \
    }

// The readers take an argument index because the value moves: it is args[0] when setting all
// samplers, but args[1] in the _ext form, where the stage comes first. They use the args of the
// handler they are pasted into.
#define READ_INT(i) uint32_t(Arg_GetInt32(args, i))
// For the float states; the value is stored as bits, so the matching getter has to use
// ReturnFloat.
#define READ_FLOAT(i) Bits(Arg_GetFloat(args, i))

// Each use defines two handlers. In the _ext form the stage is cast to unsigned before the range
// test, so one comparison also stops negatives: -1 becomes 4294967295. A bad stage is skipped
// without a message, a wrong argument count is reported.
SAMPLER_SETTERS(F_GpuSetTexMipFilter, F_GpuSetTexMipFilterExt, GpuSS_MipFilter, READ_INT,
                "gpu_set_texmipfilter() - should be passed a single parameter",
                "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)")
SAMPLER_SETTERS(F_GpuSetTexMipBias, F_GpuSetTexMipBiasExt, GpuSS_MipBias, READ_FLOAT,
                "gpu_set_texmipbias() - should be passed a single parameter",
                "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)")
SAMPLER_SETTERS(F_GpuSetTexMinMip, F_GpuSetTexMinMipExt, GpuSS_MinMip, READ_FLOAT,
                "gpu_set_texminmip() - should be passed a single parameter",
                "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)")
SAMPLER_SETTERS(F_GpuSetTexMaxMip, F_GpuSetTexMaxMipExt, GpuSS_MaxMip, READ_FLOAT,
                "gpu_set_texmaxmip() - should be passed a single parameter",
                "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)")
SAMPLER_SETTERS(F_GpuSetTexMipEnable, F_GpuSetTexMipEnableExt, GpuSS_MipEnable, READ_INT,
                "gpu_set_texmipenable() - should be passed a single parameter",
                "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,enable)")

FUNCTION_BUILTIN(F_GpuSetTexFilter)
{
    RValue_SetReal(result, -1);
    if (argc != 1) return Report("gpu_set_texfilter() - should be passed a single parameter");
    // One flag drives both the magnifying and the minifying filter. The filter between mip levels
    // is a separate state with its own setter.
    const uint32_t v = Arg_GetBool(args, 0) ? 1 : 0;
    SetAllSamplers(GpuSS_MagFilter, v);
    SetAllSamplers(GpuSS_MinFilter, v);
}

FUNCTION_BUILTIN(F_GpuSetTexFilterExt)
{
    RValue_SetReal(result, -1);
    if (argc != 2) return Report("gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)");
    // The unsigned cast turns a negative stage into a huge number, which the next test rejects.
    const uint32_t stage = uint32_t(Arg_GetInt32(args, 0));
    if (stage >= kGpuSamplers) return;
    const uint32_t v = Arg_GetBool(args, 1) ? 1 : 0;
    CGpuState::SetSamplerState(stage, GpuSS_MagFilter, v);
    CGpuState::SetSamplerState(stage, GpuSS_MinFilter, v);
}

FUNCTION_BUILTIN(F_GpuSetTexRepeat)
{
    RValue_SetReal(result, -1);
    if (argc != 1) return Report("gpu_set_texrepeat() - should be passed a single parameter");
    // The stored value is the reverse of the flag: repeat on is 0 and repeat off is 1.
    // gpu_get_texrepeat relies on this when it tests for 0.
    const uint32_t v = Arg_GetBool(args, 0) ? 0 : 1;
    // Both directions are set alike, so a script can't repeat in one direction only through this
    // call.
    SetAllSamplers(GpuSS_AddressU, v);
    SetAllSamplers(GpuSS_AddressV, v);
}

FUNCTION_BUILTIN(F_GpuSetTexRepeatExt)
{
    RValue_SetReal(result, -1);
    if (argc != 2) return Report("gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)");
    const uint32_t stage = uint32_t(Arg_GetInt32(args, 0));
    if (stage >= kGpuSamplers) return;
    // Reversed as in gpu_set_texrepeat; the two must agree, since one pair of getters reads the
    // states set by both.
    const uint32_t v = Arg_GetBool(args, 1) ? 0 : 1;
    CGpuState::SetSamplerState(stage, GpuSS_AddressU, v);
    CGpuState::SetSamplerState(stage, GpuSS_AddressV, v);
}

namespace {
// Both limits are allowed. A value outside them goes to the console, not to Report, and the false
// result makes the caller leave the state alone.
bool AnisoInRange(int32_t v)
{
    if (v >= 1 && v <= 16) return true;
    DebugConsoleOutput("gpu_set_tex_max_aniso() - value must be between 1 and 16");
    return false;
}
} // namespace

FUNCTION_BUILTIN(F_GpuSetTexMaxAniso)
{
    RValue_SetReal(result, -1);
    if (argc != 1) return Report("gpu_set_texmaxaniso() - should be passed a single parameter");
    const int32_t v = Arg_GetInt32(args, 0);
    // Tested while still signed, so a negative number is caught before the cast to unsigned below.
    if (!AnisoInRange(v)) return;
    SetAllSamplers(GpuSS_MaxAniso, uint32_t(v));
}

FUNCTION_BUILTIN(F_GpuSetTexMaxAnisoExt)
{
    RValue_SetReal(result, -1);
    if (argc != 2)
        return Report("gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)");
    // The value is judged before the stage, so a bad value gives its console line even when the
    // stage is out of range too. A bad stage by itself is silent.
    const int32_t v = Arg_GetInt32(args, 1);
    if (!AnisoInRange(v)) return;
    const uint32_t stage = uint32_t(Arg_GetInt32(args, 0));
    if (stage >= kGpuSamplers) return;
    CGpuState::SetSamplerState(stage, GpuSS_MaxAniso, uint32_t(v));
}

// --- getters ---------------------------------------------------------------

#define RENDER_GETTER(handler, start, expression, message)                                                     \
    FUNCTION_BUILTIN(handler)                                                                                 \
    {                                                                                                         \
        RValue_SetReal(result, start);                                                                        \
        if (argc != 0) return Report(message);                                                                \
        expression;                                                                                           \
    }

// Shortens reads of the cache in the getters; it gives the raw 32-bit word, so each use picks the
// conversion that suits the state.
#define RS(i) CGpuState::GetRenderState(i)

// The start value is in result before argc is tested, so a call with arguments reports and returns
// 0. Enable states go through ReturnFlag and come back as 1 or 0; functions, factors and
// references come back as the stored number.
RENDER_GETTER(F_GpuGetBlendEnable, 0, ReturnFlag(result, RS(GpuRS_Blend)),
              "gpu_get_blendenable() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetZTestEnable, 0, ReturnFlag(result, RS(GpuRS_DepthTest)),
              "gpu_get_ztestenable() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetZFunc, 0, ReturnUnsigned(result, RS(GpuRS_DepthFunc)),
              "gpu_get_zfunc() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetZWriteEnable, 0, ReturnFlag(result, RS(GpuRS_DepthWrite)),
              "gpu_get_zwriteenable() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetCullMode, 0, ReturnUnsigned(result, RS(GpuRS_Cull)),
              "gpu_get_cullmode() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetBlendModeSrc, 0, ReturnUnsigned(result, RS(GpuRS_SrcBlend)),
              "gpu_get_blendmode_src() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetBlendModeDest, 0, ReturnUnsigned(result, RS(GpuRS_DestBlend)),
              "gpu_get_blendmode_dest() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetBlendModeSrcAlpha, 0, ReturnUnsigned(result, RS(GpuRS_SrcBlendAlpha)),
              "gpu_get_blendmode_srcalpha() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetBlendModeDestAlpha, 0, ReturnUnsigned(result, RS(GpuRS_DestBlendAlpha)),
              "gpu_get_blendmode_destalpha() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetAlphaTestEnable, 0, ReturnFlag(result, RS(GpuRS_AlphaTest)),
              "gpu_get_alphatestenable() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetAlphaTestRef, 0, ReturnUnsigned(result, RS(GpuRS_AlphaRef)),
              "gpu_get_alphatestref() - shouldn't take any arguments")
RENDER_GETTER(F_GpuGetAlphaTestFunc, 0, ReturnUnsigned(result, RS(GpuRS_AlphaFunc)),
              "gpu_get_alphatestfunc() - shouldn't take any arguments")

FUNCTION_BUILTIN(F_GpuGetFog)
{
    RValue_SetReal(result, 0);
    // Slot 1 holds 0 for now; the colour is put there after the array exists.
    const float values[4] = {RS(GpuRS_Fog) != 0 ? 1.0f : 0.0f, 0.0f, GpuState_BitsFloat(RS(GpuRS_FogStart)),
                             GpuState_BitsFloat(RS(GpuRS_FogEnd))};
    ScriptMatrix_Return(result, values, 4);
    // The colour as an unsigned device colour does not fit a float exactly.
    RValue colour;
    RValue_SetReal(&colour, double(RS(GpuRS_FogColour)));
    // Must come after ScriptMatrix_Return, which builds the array in result. Element 1 is then
    // replaced by the colour held as a double.
    ValueArray_SetElement(result, &colour, 1);
}

FUNCTION_BUILTIN(F_GpuGetBlendMode)
{
    RValue_SetReal(result, -1);
    if (argc != 0) return Report("gpu_get_blendmode() - shouldn't take any arguments");
    const uint32_t src = RS(GpuRS_SrcBlend), dest = RS(GpuRS_DestBlend);
    // A named mode uses the same factors for colour and alpha, so any difference leaves -1. The
    // separate flag itself is not looked at: equal pairs set through the _sepalpha call are still
    // recognised.
    if (src != RS(GpuRS_SrcBlendAlpha) || dest != RS(GpuRS_DestBlendAlpha)) return;
    // Maps a source and destination pair back to a mode number: 5 with 6 gives 0, 5 with 2 gives
    // 1. Any pair outside these four leaves -1.
    if (src == 5 && dest == 2) RValue_SetReal(result, 1);
    else if (src == 5 && dest == 4) RValue_SetReal(result, 2);
    else if (src == 5 && dest == 6) RValue_SetReal(result, 0);
    else if (src == 1 && dest == 4) RValue_SetReal(result, 3);
}

FUNCTION_BUILTIN(F_GpuGetBlendModeExt)
{
    RValue_SetReal(result, -1);
    if (argc != 0) return Report("gpu_get_blendmode_ext() - shouldn't take any arguments");
    // Two values, source then destination, so the array can be handed straight back to
    // gpu_set_blendmode_ext.
    const float v[2] = {float(RS(GpuRS_SrcBlend)), float(RS(GpuRS_DestBlend))};
    ScriptMatrix_Return(result, v, 2);
}

FUNCTION_BUILTIN(F_GpuGetBlendModeExtSepAlpha)
{
    RValue_SetReal(result, -1);
    if (argc != 0) return Report("gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments");
    // Same order as the arguments of the setter, which accepts this array as it is. The separate
    // flag is not part of it.
    const float v[4] = {float(RS(GpuRS_SrcBlend)), float(RS(GpuRS_DestBlend)), float(RS(GpuRS_SrcBlendAlpha)),
                        float(RS(GpuRS_DestBlendAlpha))};
    ScriptMatrix_Return(result, v, 4);
}

FUNCTION_BUILTIN(F_GpuGetColourWriteEnable)
{
    RValue_SetReal(result, 0);
    if (argc != 0) return Report("gpu_get_colorwriteenable_r() - shouldn't take any arguments");
    const uint32_t mask = RS(GpuRS_ColourWrite);
    // Splits the mask into four values of 0 or 1, lowest bit first: 13 gives 1, 0, 1, 1. The
    // setter takes the array back in that order.
    const float v[4] = {float(mask & 1), float((mask >> 1) & 1), float((mask >> 2) & 1), float((mask >> 3) & 1)};
    ScriptMatrix_Return(result, v, 4);
}

// Sampler getters: sampler 0, or a stage (a stage above 7 leaves the start value).
#define SAMPLER_GETTERS(all, one, start, expression, allMessage, oneMessage)                                    \
    FUNCTION_BUILTIN(all)                                                                                     \
    {                                                                                                         \
        RValue_SetReal(result, start);                                                                        \
        if (argc != 0) return Report(allMessage);                                                             \
        const uint32_t stage = 0;                                                                             \
        expression;                                                                                           \
    }                                                                                                         \
    FUNCTION_BUILTIN(one)                                                                                     \
    {                                                                                                         \
        RValue_SetReal(result, start);                                                                        \
        if (argc != 1) return Report(oneMessage);                                                             \
        const uint32_t stage = uint32_t(Arg_GetInt32(args, 0));                                               \
        if (stage >= kGpuSamplers) return;                                                                    \
        expression;                                                                                           \
    }

// Reads the local named stage that both handler bodies of SAMPLER_GETTERS define, so it works only
// inside that macro.
#define SS(state) CGpuState::GetSamplerState(stage, state)

// The plain getter looks at sampler 0 alone, which speaks for the rest only while they were set
// together; the _ext form asks for one stage. Filter and repeat are each stored as two states but
// read from one, the magnifying filter and the U address. These two start from 0, the others from
// -1.
SAMPLER_GETTERS(F_GpuGetTexFilter, F_GpuGetTexFilterExt, 0,
                RValue_SetReal(result, SS(GpuSS_MagFilter) == 1 ? 1 : 0),
                "gpu_get_texfilter() - shouldn't take any arguments",
                "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index")
SAMPLER_GETTERS(F_GpuGetTexRepeat, F_GpuGetTexRepeatExt, 0,
                RValue_SetReal(result, SS(GpuSS_AddressU) == 0 ? 1 : 0),
                "gpu_get_texrepeat() - shouldn't take any arguments",
                "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index")
SAMPLER_GETTERS(F_GpuGetTexMipFilter, F_GpuGetTexMipFilterExt, -1, ReturnUnsigned(result, SS(GpuSS_MipFilter)),
                "gpu_get_texmipfilter() - shouldn't take any arguments",
                "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index")
SAMPLER_GETTERS(F_GpuGetTexMipBias, F_GpuGetTexMipBiasExt, -1, ReturnFloat(result, SS(GpuSS_MipBias)),
                "gpu_get_texmipbias() - shouldn't take any parameters",
                "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index")
SAMPLER_GETTERS(F_GpuGetTexMinMip, F_GpuGetTexMinMipExt, -1, ReturnFloat(result, SS(GpuSS_MinMip)),
                "gpu_get_texminmip() - shouldn't take any parameters",
                "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index")
SAMPLER_GETTERS(F_GpuGetTexMaxMip, F_GpuGetTexMaxMipExt, -1, ReturnFloat(result, SS(GpuSS_MaxMip)),
                "gpu_get_texmaxmip() - shouldn't take any parameters",
                "gpu_get_texmaxmip_ext() - should take stage index")
SAMPLER_GETTERS(F_GpuGetTexMaxAniso, F_GpuGetTexMaxAnisoExt, -1, ReturnUnsigned(result, SS(GpuSS_MaxAniso)),
                "gpu_get_texmaxaniso() - shouldn't take any parameters",
                "gpu_get_texmaxaniso_ext() - should take stage index")
SAMPLER_GETTERS(F_GpuGetTexMipEnable, F_GpuGetTexMipEnableExt, -1, ReturnUnsigned(result, SS(GpuSS_MipEnable)),
                "gpu_get_texmipenable() - shouldn't take any parameters",
                "gpu_get_texmipenable_ext() - should take stage index")

// --- stack and whole state ---------------------------------------------------

FUNCTION_BUILTIN(F_GpuPushState)
{
    // Saves the cache on the stack kept by CGpuState; gpu_pop_state is its partner. Neither
    // handler writes to result.
    CGpuState::Push();
}

FUNCTION_BUILTIN(F_GpuPopState)
{
    CGpuState::Pop();
}

namespace {

// Ties a ds_map key to a state number. gpu_get_state and gpu_set_state both work from these rows,
// so one row makes a state readable and writable under the same name.
struct RenderKey {
    const char* name;
    uint32_t state;
    // Says the word holds float bits. With the wrong value here, a 1.0 would be stored as the
    // integer 1 and read back as a tiny fraction.
    bool isFloat;
};
// These keys must match in full. Scripts see the names as keys of the map, so renaming one makes
// maps built with the old name lose that entry without a message. The fog colour is a packed
// number and so is not marked as a float.
const RenderKey kRenderKeys[] = {
    {"blendenable", GpuRS_Blend, false},         {"ztestenable", GpuRS_DepthTest, false},
    {"zfunc", GpuRS_DepthFunc, false},           {"zwriteenable", GpuRS_DepthWrite, false},
    {"fogenable", GpuRS_Fog, false},             {"fogcolor", GpuRS_FogColour, false},
    {"fogstart", GpuRS_FogStart, true},          {"fogend", GpuRS_FogEnd, true},
    {"cullmode", GpuRS_Cull, false},             {"srcblend", GpuRS_SrcBlend, false},
    {"destblend", GpuRS_DestBlend, false},       {"srcblendalpha", GpuRS_SrcBlendAlpha, false},
    {"destblendalpha", GpuRS_DestBlendAlpha, false}, {"sepalphaenable", GpuRS_SeparateAlpha, false},
    {"colorwriteenable", GpuRS_ColourWrite, false}, {"alphatestenable", GpuRS_AlphaTest, false},
    {"alphatestref", GpuRS_AlphaRef, false},     {"alphatestfunc", GpuRS_AlphaFunc, false},
};
// These names are prefixes: a sampler number follows, as in magfilter3. The first matching prefix
// wins, so no name may be the start of another one in the list.
const RenderKey kSamplerKeys[] = {
    {"magfilter", GpuSS_MagFilter, false}, {"minfilter", GpuSS_MinFilter, false},
    {"mipfilter", GpuSS_MipFilter, false}, {"addressu", GpuSS_AddressU, false},
    {"addressv", GpuSS_AddressV, false},   {"mipmip", GpuSS_MinMip, true},
    {"maxmip", GpuSS_MaxMip, true},        {"mipbias", GpuSS_MipBias, true},
    {"maxaniso", GpuSS_MaxAniso, false},   {"mipenable", GpuSS_MipEnable, false},
};
// Taken from the tables, so the arrays in gpu_get_state grow by themselves when a row is added.
constexpr int kRenderKeyCount = int(sizeof kRenderKeys / sizeof kRenderKeys[0]);
constexpr int kSamplerKeyCount = int(sizeof kSamplerKeys / sizeof kSamplerKeys[0]);

// Turns a cached word into the number scripts see; EntryValue below goes the other way and must
// treat isFloat alike.
double StateValue(uint32_t bits, bool isFloat)
{
    return isFloat ? double(GpuState_BitsFloat(bits)) : double(bits);
}

// The argument readers expect an argument list and an index, so the single map value is passed as
// a list of one.
uint32_t EntryValue(RValue* value, bool isFloat)
{
    return isFloat ? Bits(Arg_GetFloat(value, 0)) : uint32_t(Arg_GetInt32(value, 0));
}

// The sampler number after a key's name: decimal digits (none gives 0);
// -1 for anything that is not a sampler 0-7, however many digits it has.
int SamplerSuffix(const char* text)
{
    int sampler = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        sampler = sampler * 10 + (*p - '0');
        // Tested inside the loop, so sampler is at most 7 when it is multiplied and a long run of
        // digits can't overflow it. For 12 it goes 1, then 12, and returns -1.
        if (sampler >= kGpuSamplers) return -1;
    }
    // Reading stops at the first character that is not a digit; what follows it is not examined.
    return sampler;
}

void ApplyEntry(const char* key, RValue* value)
{
    // Render keys are tried first and need an exact match, after which the function is done. An
    // entry that fits neither table changes nothing, so a map may hold other keys as well.
    for (const RenderKey& k : kRenderKeys)
        if (std::strcmp(key, k.name) == 0) return CGpuState::SetRenderState(k.state, EntryValue(value, k.isFloat));
    for (const RenderKey& k : kSamplerKeys) {
        const size_t length = std::strlen(k.name);
        // Compares only as many characters as the name has, which leaves the digits after it
        // unread.
        if (std::strncmp(key, k.name, length) != 0) continue;
        // For magfilter3 the name is 9 characters long, so the text passed on is 3. A bare
        // magfilter passes an empty text and means sampler 0.
        const int sampler = SamplerSuffix(key + length);
        if (sampler >= 0) CGpuState::SetSamplerState(uint32_t(sampler), k.state, EntryValue(value, k.isFloat));
        // Ends the search once a name has matched, even if the sampler number was refused.
        return;
    }
}

} // namespace

FUNCTION_BUILTIN(F_GpuGetState)
{
    RValue_SetReal(result, -1);
    // Held until the function returns, so it covers the creation of the map.
    DsScopedLock lock;
    // Owns the key texts that the pairs point to. The array has a fixed size, so the strings never
    // move; a container that grows could move them and leave the stored c_str pointers dangling.
    std::string names[kRenderKeyCount + kSamplerKeyCount * kGpuSamplers];
    DsMapPair pairs[kRenderKeyCount + kSamplerKeyCount * kGpuSamplers];
    int n = 0;
    for (const RenderKey& k : kRenderKeys) {
        names[n] = k.name;
        // The name is assigned first, because c_str has to point at the finished text.
        pairs[n] = {names[n].c_str(), StateValue(CGpuState::GetRenderState(k.state), k.isFloat), nullptr};
        ++n;
    }
    for (const RenderKey& k : kSamplerKeys)
        for (uint32_t sampler = 0; sampler < kGpuSamplers; ++sampler) {
            // Builds one key for each sampler, magfilter0 to magfilter7, in the form SamplerSuffix
            // reads back.
            names[n] = std::string(k.name) + std::to_string(sampler);
            pairs[n] = {names[n].c_str(), StateValue(CGpuState::GetSamplerState(sampler, k.state), k.isFloat),
                        nullptr};
            ++n;
        }
    // With 18 render rows, 10 sampler rows and 8 samplers, n is 18 + 80 = 98, which fills the
    // arrays exactly. The map's number replaces the -1, and nothing here destroys the map later.
    RValue_SetReal(result, DsMap_CreateFromPairs(pairs, n));
}

FUNCTION_BUILTIN(F_GpuSetState)
{
    RValue_SetReal(result, -1);
    if (argc != 1) return Report("gpu_set_state() - wrong number of arguments - should take ds_map");
    // Taken before the lookup and kept through the walk, because the map and its nodes are used by
    // plain pointer.
    DsScopedLock lock;
    CDS_KeyMap* map = DsMap_Get(Arg_GetInt32(args, 0));
    if (!map) return Report("gpu_set_state() - ds_map index is invalid");
    // Applies the entries one by one in the map's own order. States without an entry keep their
    // value, so a partial map is fine. If two keys name the same state, such as magfilter and
    // magfilter0, the one visited last wins.
    for (KeyMapNode* node = map->FirstNode(); node; node = map->NextNode(node)) {
        KeyMapEntry* entry = &node->entry;
        // Entries with keys that aren't strings are passed over in silence; the test also has to
        // come before the key is read as text.
        if (RValue_Kind(&entry->key) != VALUE_STRING) continue;
        const char* key = RValue_GetText(&entry->key);
        if (key) ApplyEntry(key, &entry->value);
    }
}

void GpuState_RegisterBuiltins()
{
    Builtin_Register("gpu_set_blendenable", &F_GpuSetBlendEnable, 1, 0);
    Builtin_Register("gpu_set_ztestenable", &F_GpuSetZTestEnable, 1, 0);
    Builtin_Register("gpu_set_zfunc", &F_GpuSetZFunc, 1, 0);
    Builtin_Register("gpu_set_zwriteenable", &F_GpuSetZWriteEnable, 1, 0);
    // Entered with -1 like the other builtins that take either separate values or one array;
    // ReadValues checks the count for them.
    Builtin_Register("gpu_set_fog", &F_GpuSetFog, -1, 0);
    Builtin_Register("gpu_set_cullmode", &F_GpuSetCullMode, 1, 0);
    Builtin_Register("gpu_set_blendmode", &F_GpuSetBlendMode, 1, 0);
    Builtin_Register("gpu_set_blendmode_ext", &F_GpuSetBlendModeExt, -1, 0);
    Builtin_Register("gpu_set_blendmode_ext_sepalpha", &F_GpuSetBlendModeExtSepAlpha, -1, 0);
    // Both spellings of colour lead to one handler, here and in the getters.
    Builtin_Register("gpu_set_colorwriteenable", &F_GpuSetColourWriteEnable, -1, 0);
    Builtin_Register("gpu_set_colourwriteenable", &F_GpuSetColourWriteEnable, -1, 0);
    Builtin_Register("gpu_set_alphatestenable", &F_GpuSetAlphaTestEnable, 1, 0);
    Builtin_Register("gpu_set_alphatestref", &F_GpuSetAlphaTestRef, 1, 0);
    Builtin_Register("gpu_set_alphatestfunc", &F_GpuSetAlphaTestFunc, 1, 0);
    Builtin_Register("gpu_set_texfilter", &F_GpuSetTexFilter, 1, 0);
    Builtin_Register("gpu_set_texfilter_ext", &F_GpuSetTexFilterExt, 2, 0);
    Builtin_Register("gpu_set_texrepeat", &F_GpuSetTexRepeat, 1, 0);
    Builtin_Register("gpu_set_texrepeat_ext", &F_GpuSetTexRepeatExt, 2, 0);
    // The texfilter and tex_filter names share handlers, as do texrepeat and tex_repeat, so a
    // change to one handler shows under both.
    Builtin_Register("gpu_set_tex_filter", &F_GpuSetTexFilter, 1, 0);
    Builtin_Register("gpu_set_tex_filter_ext", &F_GpuSetTexFilterExt, 2, 0);
    Builtin_Register("gpu_set_tex_repeat", &F_GpuSetTexRepeat, 1, 0);
    Builtin_Register("gpu_set_tex_repeat_ext", &F_GpuSetTexRepeatExt, 2, 0);
    Builtin_Register("gpu_set_tex_mip_filter", &F_GpuSetTexMipFilter, 1, 0);
    Builtin_Register("gpu_set_tex_mip_filter_ext", &F_GpuSetTexMipFilterExt, 2, 0);
    Builtin_Register("gpu_set_tex_mip_bias", &F_GpuSetTexMipBias, 1, 0);
    Builtin_Register("gpu_set_tex_mip_bias_ext", &F_GpuSetTexMipBiasExt, 2, 0);
    Builtin_Register("gpu_set_tex_min_mip", &F_GpuSetTexMinMip, 1, 0);
    Builtin_Register("gpu_set_tex_min_mip_ext", &F_GpuSetTexMinMipExt, 2, 0);
    Builtin_Register("gpu_set_tex_max_mip", &F_GpuSetTexMaxMip, 1, 0);
    Builtin_Register("gpu_set_tex_max_mip_ext", &F_GpuSetTexMaxMipExt, 2, 0);
    Builtin_Register("gpu_set_tex_max_aniso", &F_GpuSetTexMaxAniso, 1, 0);
    Builtin_Register("gpu_set_tex_max_aniso_ext", &F_GpuSetTexMaxAnisoExt, 2, 0);
    Builtin_Register("gpu_set_tex_mip_enable", &F_GpuSetTexMipEnable, 1, 0);
    Builtin_Register("gpu_set_tex_mip_enable_ext", &F_GpuSetTexMipEnableExt, 2, 0);

    // Plain getters are entered with 0 arguments and the _ext sampler getters with 1, the stage;
    // the handlers test the same counts themselves.
    Builtin_Register("gpu_get_blendenable", &F_GpuGetBlendEnable, 0, 0);
    Builtin_Register("gpu_get_ztestenable", &F_GpuGetZTestEnable, 0, 0);
    Builtin_Register("gpu_get_zfunc", &F_GpuGetZFunc, 0, 0);
    Builtin_Register("gpu_get_zwriteenable", &F_GpuGetZWriteEnable, 0, 0);
    Builtin_Register("gpu_get_fog", &F_GpuGetFog, 0, 0);
    Builtin_Register("gpu_get_cullmode", &F_GpuGetCullMode, 0, 0);
    Builtin_Register("gpu_get_blendmode", &F_GpuGetBlendMode, 0, 0);
    Builtin_Register("gpu_get_blendmode_ext", &F_GpuGetBlendModeExt, 0, 0);
    Builtin_Register("gpu_get_blendmode_ext_sepalpha", &F_GpuGetBlendModeExtSepAlpha, 0, 0);
    Builtin_Register("gpu_get_blendmode_src", &F_GpuGetBlendModeSrc, 0, 0);
    Builtin_Register("gpu_get_blendmode_dest", &F_GpuGetBlendModeDest, 0, 0);
    Builtin_Register("gpu_get_blendmode_srcalpha", &F_GpuGetBlendModeSrcAlpha, 0, 0);
    Builtin_Register("gpu_get_blendmode_destalpha", &F_GpuGetBlendModeDestAlpha, 0, 0);
    Builtin_Register("gpu_get_colorwriteenable", &F_GpuGetColourWriteEnable, 0, 0);
    Builtin_Register("gpu_get_colourwriteenable", &F_GpuGetColourWriteEnable, 0, 0);
    Builtin_Register("gpu_get_alphatestenable", &F_GpuGetAlphaTestEnable, 0, 0);
    Builtin_Register("gpu_get_alphatestref", &F_GpuGetAlphaTestRef, 0, 0);
    Builtin_Register("gpu_get_alphatestfunc", &F_GpuGetAlphaTestFunc, 0, 0);
    Builtin_Register("gpu_get_texfilter", &F_GpuGetTexFilter, 0, 0);
    Builtin_Register("gpu_get_texfilter_ext", &F_GpuGetTexFilterExt, 1, 0);
    Builtin_Register("gpu_get_texrepeat", &F_GpuGetTexRepeat, 0, 0);
    Builtin_Register("gpu_get_texrepeat_ext", &F_GpuGetTexRepeatExt, 1, 0);
    Builtin_Register("gpu_get_tex_filter", &F_GpuGetTexFilter, 0, 0);
    Builtin_Register("gpu_get_tex_filter_ext", &F_GpuGetTexFilterExt, 1, 0);
    Builtin_Register("gpu_get_tex_repeat", &F_GpuGetTexRepeat, 0, 0);
    Builtin_Register("gpu_get_tex_repeat_ext", &F_GpuGetTexRepeatExt, 1, 0);
    Builtin_Register("gpu_get_tex_mip_filter", &F_GpuGetTexMipFilter, 0, 0);
    Builtin_Register("gpu_get_tex_mip_filter_ext", &F_GpuGetTexMipFilterExt, 1, 0);
    Builtin_Register("gpu_get_tex_mip_bias", &F_GpuGetTexMipBias, 0, 0);
    Builtin_Register("gpu_get_tex_mip_bias_ext", &F_GpuGetTexMipBiasExt, 1, 0);
    Builtin_Register("gpu_get_tex_min_mip", &F_GpuGetTexMinMip, 0, 0);
    Builtin_Register("gpu_get_tex_min_mip_ext", &F_GpuGetTexMinMipExt, 1, 0);
    Builtin_Register("gpu_get_tex_max_mip", &F_GpuGetTexMaxMip, 0, 0);
    Builtin_Register("gpu_get_tex_max_mip_ext", &F_GpuGetTexMaxMipExt, 1, 0);
    Builtin_Register("gpu_get_tex_max_aniso", &F_GpuGetTexMaxAniso, 0, 0);
    Builtin_Register("gpu_get_tex_max_aniso_ext", &F_GpuGetTexMaxAnisoExt, 1, 0);
    Builtin_Register("gpu_get_tex_mip_enable", &F_GpuGetTexMipEnable, 0, 0);
    Builtin_Register("gpu_get_tex_mip_enable_ext", &F_GpuGetTexMipEnableExt, 1, 0);

    Builtin_Register("gpu_push_state", &F_GpuPushState, 0, 0);
    Builtin_Register("gpu_pop_state", &F_GpuPopState, 0, 0);
    Builtin_Register("gpu_get_state", &F_GpuGetState, 0, 0);
    Builtin_Register("gpu_set_state", &F_GpuSetState, 1, 0);
}
