// Script builtins: existence, names and source text (Script/Script_Table),
// and script_execute.
#include "Code/ArgReaders.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Javascript/JS_Call.h"
#include "Script/Script_Table.h"

namespace {

// script_execute passes at most this many arguments on.
constexpr int32_t kMaxPassed = 15;

// script_execute of a function object: called with the caller's self as
// this and the arguments after it.
void ExecuteFunction(RValue* result, CInstance* self, int32_t argc, RValue* args)
{
    RValue local;
    RValue_SetUndefined(&local);
    JS_Call(reinterpret_cast<ZuObjectBase*>(self), &local, args[0].pObj, argc - 1, args + 1);
    RValue_Release(result);
    *result = local;
}

// Stays hand-written: it passes any number of arguments on, and calls a
// function object with the caller as this.
FUNCTION_BUILTIN(F_ScriptExecute)
{
    if (argc > 0 && RValue_Kind(&args[0]) == VALUE_OBJECT && args[0].pObj &&
        args[0].pObj->m_classKind == OBJECT_KIND_FUNCTION) {
        ExecuteFunction(result, self, argc, args);
        return;
    }
    // With no argument there is no script index to read.
    const int32_t index = argc > 0 ? Arg_GetInt32(args, 0) : -1;
    if (argc <= 0 || !Script_Exists(index)) {
        Error_ReportRuntime("Trying to execute non-existing script.", false);
        return;
    }
    int32_t n = argc - 1;
    if (n > kMaxPassed) n = kMaxPassed;
    // Full copies: the script owns and releases them, while the caller keeps
    // its own values (a string the script keeps stays referenced).
    RValue block[kMaxPassed + 1];
    for (int32_t i = 0; i < n; ++i) {
        RValue_SetUndefined(&block[i]);
        RValue_Copy(&block[i], &args[i + 1]);
    }
    RValue local;
    RValue_SetUndefined(&local);
    // The run saves and restores the caller's arguments and argument_count.
    Script_RunByIndex(index, self, other, n, &local, block);
    RValue_Release(result);
    RValue_SetUndefined(result);
    RValue_Copy(result, &local);
    RValue_Release(&local);
}

} // namespace

void Function_Script_Register()
{
    Bind<Script_GetName>("script_name", 1, 0);
    Bind<Script_Exists>("script_exists", 1, 0);
    Bind<Script_GetName>("script_get_name", 1, 0);
    Bind<Script_GetTextOf>("script_get_text", 1, 0);
    Builtin_Register("script_execute", F_ScriptExecute, -1, 0);
}
