// What the ds_* declaration rows share: how a structure's answer reaches
// the script, and the argument kinds of the _read builtins.
#pragma once
#include "DataStructures/DsScriptOps.h"
#include "Function/Bind.h"

namespace binding {

// A structure's answer reaches the result as DsAnswer_Deliver puts it.
template <>
inline void Answer<DsAnswer>(RValue* result, DsAnswer answer)
{
    DsAnswer_Deliver(answer, result);
}

} // namespace binding

namespace ds_bind {

// A structure id: a real in the int32 range truncated in place, anything
// else as Arg_GetInt32 reads it (with its message for a wrong kind).
struct Id {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t)
    {
        const RValue* a = &args[index];
        if (RValue_Kind(a) == VALUE_REAL && a->val > -2147483649.0 && a->val < 2147483648.0) return int32_t(a->val);
        return Arg_GetInt32(args, index);
    }
};

// A declaration row whose handler reads its arguments without changing or
// keeping them: the VM hands it the stack's entries as they lie.
template <auto Fn, class Guard = binding::Always, class... Kinds>
void BindInPlace(const char* name, int32_t argumentCount, uint8_t flag)
{
    Bind<Fn, Guard, Kinds...>(name, argumentCount, flag);
    Builtin_SetLastArgumentsInPlace();
}

// The _read builtins read their text and flag before the id.
using binding::At;
// The legacy flag of the _read builtins: given only by a three-argument
// call, and then on above 0 as an int32.
struct LegacyFlag {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t argc) { return argc == 3 && Arg_GetInt32(args, index) > 0; }
};
// ds_priority_read's flag, read as a bool.
struct LegacyBoolFlag {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t argc) { return argc == 3 && Arg_GetBool(args, index); }
};

} // namespace ds_bind
