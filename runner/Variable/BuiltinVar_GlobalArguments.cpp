// The arguments of the running script: argument0 .. argument15, argument[i]
// and argument_count. The list is the caller's array of exactly count
// values, so no write may go past it.
#include "Code/ValueArray.h"
#include "Debug/Error_Runtime.h"
#include "Object/Action_Relative.h"
#include "Script/Script_Table.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

constexpr const char* kNotProvided = "illegal access of argument, argument is not provided to script";

// The argument at that position, null when the script was not given it.
RValue* ProvidedArgument(int32_t position)
{
    RValue* arguments = Script_CurrentArguments();
    if (!arguments || position < 0 || position >= Script_CurrentArgumentCount()) return nullptr;
    return &arguments[position];
}

template <int N>
bool GetArgumentN(ZuObjectBase*, int32_t arrayIndex, RValue* out)
{
    RValue_Release(out);
    RValue_SetUndefined(out);
    if (RValue* argument = ProvidedArgument(N)) RValue_GetIndexed(out, argument, arrayIndex);
    return true;
}

// A position the script was not given is left alone: there is no slot for it.
template <int N>
bool SetArgumentN(ZuObjectBase*, int32_t arrayIndex, RValue* value)
{
    if (RValue* argument = ProvidedArgument(N)) RValue_SetIndexed(argument, value, arrayIndex);
    return true;
}

} // namespace

const BuiltinVarGetter g_ArgumentNGetters[16] = {GetArgumentN<0>, GetArgumentN<1>, GetArgumentN<2>, GetArgumentN<3>, GetArgumentN<4>, GetArgumentN<5>, GetArgumentN<6>, GetArgumentN<7>, GetArgumentN<8>, GetArgumentN<9>, GetArgumentN<10>, GetArgumentN<11>, GetArgumentN<12>, GetArgumentN<13>, GetArgumentN<14>, GetArgumentN<15>};
const BuiltinVarSetter g_ArgumentNSetters[16] = {SetArgumentN<0>, SetArgumentN<1>, SetArgumentN<2>, SetArgumentN<3>, SetArgumentN<4>, SetArgumentN<5>, SetArgumentN<6>, SetArgumentN<7>, SetArgumentN<8>, SetArgumentN<9>, SetArgumentN<10>, SetArgumentN<11>, SetArgumentN<12>, SetArgumentN<13>, SetArgumentN<14>, SetArgumentN<15>};

BUILTIN_VAR_GETTER(GV_ArgumentRelative)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Action_IsRelative() ? 1 : 0);
}

BUILTIN_VAR_GETTER(GV_ArgumentIndexed)
{
    (void)self;
    RValue* argument = ProvidedArgument(arrayIndex);
    RValue_Release(out);
    if (!argument) {
        Error_Runtime("%s", kNotProvided);
        RValue_SetUndefined(out);
        return true;
    }
    RValue_Copy(out, argument);
    return true;
}

// Only arguments the script was given can be written: a position past the
// count is reported as the getter reports it.
BUILTIN_VAR_SETTER(SV_ArgumentIndexed)
{
    (void)self;
    const int32_t position = arrayIndex >= 0 && arrayIndex < 16 ? arrayIndex : 0;
    RValue* argument = ProvidedArgument(position);
    if (!argument) {
        Error_Runtime("%s", kNotProvided);
        return false;
    }
    RValue_SetIndexed(argument, value, ARRAY_INDEX_NONE);
    return true;
}

BUILTIN_VAR_GETTER(GV_ArgumentCount)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Script_CurrentArgumentCount());
}
