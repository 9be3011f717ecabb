/*
 * Lets scripts define functions of shared libraries and call them by id. The define builtins read
 * a library name, a function name and argument kinds, and DLL_Define turns these into an id,
 * negative on failure. The script keeps that id and hands it to a call builtin, which passes it
 * with the remaining arguments to ExternalCall_Invoke. The numbered forms are templates over the
 * argument count, while the unnumbered ones check their count at run time.
 */
#include "Function/Function_External.h"

#include <string>

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Extension/DLL_Table.h"
#include "Function/Function_Builtin.h"
#include "Option/Switches.h"

namespace {

constexpr const char* kDefineFailed = "Error defining an external function.";

const char* TextArg(RValue* args, int index)
{
    // A null string becomes empty text, so DLL_Define gets a real pointer from every caller here.
    const char* text = Arg_GetString(args, index);
    return text ? text : "";
}

// A definition from the builtin's arguments; -1 after the runtime error.
void Define(RValue* result, RValue* args, int32_t count, const int32_t* kinds, int32_t resultKind)
{
    // The script's call type is not read; 0 is passed for every definition. Only result kind 1
    // sets the last flag.
    const int32_t id = DLL_Define(TextArg(args, 0), TextArg(args, 1), 0, count, kinds, resultKind == 1);
    if (id < 0) Error_ReportRuntime(kDefineFailed, false);
    RValue_SetReal(result, double(id));
}

// external_define(library, function, call type, result kind, n, kind 1 ... kind n)
FUNCTION_BUILTIN(F_ExternalDefine)
{
    // Stays the answer on each early return below; Define overwrites it otherwise.
    RValue_SetReal(result, -1.0);
    const int32_t count = argc >= 5 ? Arg_GetInt32(args, 4) : -1;
    // Five fixed arguments plus one kind per parameter: two parameters need argc 7. The sum is
    // made in 64 bits because a huge count plus 5 would overflow 32.
    if (argc < 5 || count < 0 || int64_t(argc) != int64_t(count) + 5) {
        Error_ReportRuntime("Wrong number of arguments to external_define()", false);
        return;
    }
    int32_t kinds[DLL_KindSlots] = {};
    // Must come before the loop, which would otherwise write past the end of kinds.
    if (count > DLL_MaxArguments) {
        // The definition refuses it with its console line.
        DLL_Define(TextArg(args, 0), TextArg(args, 1), 0, count, kinds, false);
        Error_ReportRuntime("DLL functions can have at most 16 arguments", false);
        return;
    }
    bool anyString = false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = Arg_GetInt32(args, 5 + i);
        kinds[i] = kind == 1 ? 1 : 0;
        anyString = anyString || kind != 0;
    }
    if (count > 4 && anyString) {
        // The definition refuses it with its console line.
        DLL_Define(TextArg(args, 0), TextArg(args, 1), 0, count, kinds, false);
        Error_ReportRuntime("DLL functions with more than 4 arguments cannot have string arguments", false);
        return;
    }
    Define(result, args, count, kinds, Arg_GetInt32(args, 3));
}

// external_define0 .. 4(library, function, kinds ..., result kind)
template <int N>
FUNCTION_BUILTIN(F_ExternalDefineMixed)
{
    int32_t kinds[DLL_KindSlots] = {};
    // Kinds start at index 2, so the result kind follows at 2 + N.
    for (int32_t i = 0; i < N; ++i) kinds[i] = Arg_GetInt32(args, 2 + i) == 1 ? 1 : 0;
    Define(result, args, N, kinds, Arg_GetInt32(args, 2 + N));
}

// external_define5 .. 8(library, function, result kind): all reals
template <int N>
FUNCTION_BUILTIN(F_ExternalDefineReals)
{
    const int32_t kinds[DLL_KindSlots] = {};
    Define(result, args, N, kinds, Arg_GetInt32(args, 2));
}

// external_call(id, arguments ...)
FUNCTION_BUILTIN(F_ExternalCall)
{
    const int32_t id = argc > 0 ? Arg_GetInt32(args, 0) : -1;
    if (id < 0) {
        RValue_SetReal(result, -1.0);
        return;
    }
    // Too many arguments answer 0, while a missing or negative id answers -1.
    if (argc - 1 > DLL_MaxArguments) {
        RValue_SetReal(result, 0.0);
        return;
    }
    // The id is skipped, so the callee sees only its own arguments.
    ExternalCall_Invoke(id, argc - 1, args + 1, result);
}

// external_call0 .. 8(id, arguments ...)
template <int N>
FUNCTION_BUILTIN(F_ExternalCallN)
{
    ExternalCall_Invoke(Arg_GetInt32(args, 0), N, args + 1, result);
}

FUNCTION_BUILTIN(F_ExternalFree)
{
    DLL_Free(TextArg(args, 0));
}

template <int N>
void RegisterPair(BuiltinHandler define)
{
    const std::string n = std::to_string(N);
    // Up to 4 parameters: two names, N kinds and the result kind, so external_define3 takes 6.
    // From 5 on the kinds are dropped and 3 remain.
    const int32_t defineArguments = N <= 4 ? N + 3 : 3;
    Builtin_Register(("external_define" + n).c_str(), define, defineArguments, 1);
    Builtin_Register(("external_call" + n).c_str(), &F_ExternalCallN<N>, N + 1, 1);
}

} // namespace

void Function_External_Register()
{
    // Off for Steam runs ("-steam", the header's Steam flag, or a game
    // started by a game change that returns to another).
    if (Switches_Get().steam || Archive_SteamEnabled()) return;
    // A count of -1 leaves the number open; the handler checks argc itself.
    Builtin_Register("external_define", &F_ExternalDefine, -1, 1);
    Builtin_Register("external_call", &F_ExternalCall, -1, 1);
    Builtin_Register("external_free", &F_ExternalFree, 1, 1);
    RegisterPair<0>(&F_ExternalDefineMixed<0>);
    RegisterPair<1>(&F_ExternalDefineMixed<1>);
    RegisterPair<2>(&F_ExternalDefineMixed<2>);
    RegisterPair<3>(&F_ExternalDefineMixed<3>);
    RegisterPair<4>(&F_ExternalDefineMixed<4>);
    // The switch to all-real forms at 5 matches the limit on string arguments in external_define.
    RegisterPair<5>(&F_ExternalDefineReals<5>);
    RegisterPair<6>(&F_ExternalDefineReals<6>);
    RegisterPair<7>(&F_ExternalDefineReals<7>);
    RegisterPair<8>(&F_ExternalDefineReals<8>);
}
