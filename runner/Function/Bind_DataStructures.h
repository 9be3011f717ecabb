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
