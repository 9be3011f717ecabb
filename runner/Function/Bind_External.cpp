// external_define, external_call, external_free and the numbered forms:
// functions of shared libraries defined by signature and called
// (Extension/DLL_Table, Extension/DLL_Script).
#include "Function/Function_External.h"

#include <string>

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Extension/DLL_Script.h"
#include "Extension/DLL_Table.h"
#include "Function/Bind.h"
#include "Option/Switches.h"

namespace {

using namespace binding;

const char* TextArg(RValue* args, int index)
{
    const char* text = Arg_GetString(args, index);
    return text ? text : "";
}

// The kinds of external_define0 .. 4, arguments 2 to 2 + N - 1, read first.
template <int N>
struct KindsAt2 {
    static constexpr bool kTakesArgument = false;
    static DllKinds Read(const RValue* args, int, int32_t)
    {
        DllKinds k;
        k.count = N;
        for (int32_t i = 0; i < N; ++i) k.kinds[i] = Arg_GetInt32(args, 2 + i) == 1 ? 1 : 0;
        return k;
    }
};
// The kinds of external_define5 .. 8: N reals.
template <int N>
struct Reals {
    static constexpr bool kTakesArgument = false;
    static DllKinds Read(const RValue*, int, int32_t)
    {
        DllKinds k;
        k.count = N;
        return k;
    }
};

// Stays hand-written: any number of arguments (library, function, call type, result kind, n, n kinds).
FUNCTION_BUILTIN(F_ExternalDefine)
{
    RValue_SetReal(result, -1.0);
    const int32_t count = argc >= 5 ? Arg_GetInt32(args, 4) : -1;
    if (argc < 5 || count < 0 || int64_t(argc) != int64_t(count) + 5) {
        Error_ReportRuntime("Wrong number of arguments to external_define()", false);
        return;
    }
    DllKinds kinds;
    kinds.count = count;
    if (count > DLL_MaxArguments) {
        // The definition refuses it with its console line.
        DLL_Define(TextArg(args, 0), TextArg(args, 1), 0, count, kinds.kinds, false);
        Error_ReportRuntime("DLL functions can have at most 16 arguments", false);
        return;
    }
    bool anyString = false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = Arg_GetInt32(args, 5 + i);
        kinds.kinds[i] = kind == 1 ? 1 : 0;
        anyString = anyString || kind != 0;
    }
    if (count > 4 && anyString) {
        // The definition refuses it with its console line.
        DLL_Define(TextArg(args, 0), TextArg(args, 1), 0, count, kinds.kinds, false);
        Error_ReportRuntime("DLL functions with more than 4 arguments cannot have string arguments", false);
        return;
    }
    const int32_t resultKind = Arg_GetInt32(args, 3);
    const char* library = TextArg(args, 0);
    const char* function = TextArg(args, 1);
    RValue_SetReal(result, double(DLL_DefineForScript(kinds, resultKind, library, function)));
}

// Stays hand-written: any number of arguments after the id, passed on as they are; a number or string answer.
FUNCTION_BUILTIN(F_ExternalCall)
{
    const int32_t id = argc > 0 ? Arg_GetInt32(args, 0) : -1;
    if (id < 0) {
        RValue_SetReal(result, -1.0);
        return;
    }
    if (argc - 1 > DLL_MaxArguments) {
        RValue_SetReal(result, 0.0);
        return;
    }
    ExternalCall_Invoke(id, argc - 1, args + 1, result);
}

// Stays hand-written: the arguments after the id are passed on as they are; a number or string answer.
template <int N>
FUNCTION_BUILTIN(F_ExternalCallN)
{
    ExternalCall_Invoke(Arg_GetInt32(args, 0), N, args + 1, result);
}

// external_defineN and external_callN. The kinds and the result kind are
// read before the names.
template <int N>
void RegisterPair()
{
    const std::string n = std::to_string(N);
    if constexpr (N <= 4) {
        Bind<DLL_DefineForScript, Always, KindsAt2<N>, At<2 + N, Int>, At<0, TextOrEmpty>, At<1, TextOrEmpty>>(
            ("external_define" + n).c_str(), N + 3, 1);
    } else {
        Bind<DLL_DefineForScript, Always, Reals<N>, At<2, Int>, At<0, TextOrEmpty>, At<1, TextOrEmpty>>(
            ("external_define" + n).c_str(), 3, 1);
    }
    Builtin_Register(("external_call" + n).c_str(), &F_ExternalCallN<N>, N + 1, 1);
}

} // namespace

void Function_External_Register()
{
    // Off for Steam runs ("-steam", the header's Steam flag, or a game
    // started by a game change that returns to another).
    if (Switches_Get().steam || Archive_SteamEnabled()) return;
    Builtin_Register("external_define", &F_ExternalDefine, -1, 1);
    Builtin_Register("external_call", &F_ExternalCall, -1, 1);
    Bind<DLL_Free, Always, TextOrEmpty>("external_free", 1, 1);
    RegisterPair<0>();
    RegisterPair<1>();
    RegisterPair<2>();
    RegisterPair<3>();
    RegisterPair<4>();
    RegisterPair<5>();
    RegisterPair<6>();
    RegisterPair<7>();
    RegisterPair<8>();
}
