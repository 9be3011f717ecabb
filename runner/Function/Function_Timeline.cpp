// Timeline builtins: existence, names, adding and deleting timelines and
// editing their moments.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Timeline/TimeLine.h"
#include "Timeline/TimeLine_Table.h"

namespace {

// Gives scripts control of timelines by index: each builtin reads its arguments, calls the
// timeline table or the timeline itself, and most write a number or name into result. Those that
// edit or measure one timeline get it through Arg0, which looks up argument 0 and may give null;
// the editors then do nothing, while the size and last-moment queries answer -1.
// Function_Timeline_Register ties the script names to these handlers.
CTimeLine* Arg0(const RValue* args)
{
    return TimeLine_Get(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_TimelineExists)
{
    RValue_SetReal(result, TimeLine_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_TimelineGetName)
{
    RValue_SetString(result, TimeLine_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_TimelineAdd)
{
    RValue_SetReal(result, TimeLine_Add());
}

FUNCTION_BUILTIN(F_TimelineDelete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Tested before the delete so that an unknown index gets its own message as well as the answer
    // 0.
    if (!TimeLine_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing timeline.", false);
        RValue_SetReal(result, 0);
        return;
    }
    RValue_SetReal(result, TimeLine_Delete(index) ? 1 : 0);
}

FUNCTION_BUILTIN(F_TimelineMomentClear)
{
    if (CTimeLine* t = Arg0(args)) t->ClearMoment(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_TimelineClear)
{
    if (CTimeLine* t = Arg0(args)) t->Clear();
}

FUNCTION_BUILTIN(F_TimelineMomentAdd)
{
    OutputConsoleOutput("timeline_moment_add :: deprecated function\n");
}

FUNCTION_BUILTIN(F_TimelineMomentAddScript)
{
    CTimeLine* t = Arg0(args);
    if (!t) return;
    const int32_t step = Arg_GetInt32(args, 1);
    const int32_t script = Arg_GetInt32(args, 2);
    // A negative FindMoment means that the step has no moment yet. Adding script 5 at step 30 and
    // then script 8 at step 30 therefore takes the add path once and the set path the second time.
    if (t->FindMoment(step) < 0) t->AddMomentScript(step, script);
    else t->SetMomentScript(step, script);
}

FUNCTION_BUILTIN(F_TimelineSize)
{
    CTimeLine* t = Arg0(args);
    RValue_SetReal(result, t ? t->GetMomentCount() : -1);
}

FUNCTION_BUILTIN(F_TimelineMaxMoment)
{
    CTimeLine* t = Arg0(args);
    // Reads the moment at the last index, so this is the greatest time only while moments are kept
    // in step order.
    RValue_SetReal(result, t ? t->GetMomentTime(t->GetMomentCount() - 1) : -1);
}

} // namespace

void Function_Timeline_Register()
{
    Builtin_Register("timeline_name", F_TimelineGetName, 1, 0);
    Builtin_Register("timeline_exists", F_TimelineExists, 1, 0);
    Builtin_Register("timeline_get_name", F_TimelineGetName, 1, 0);
    Builtin_Register("timeline_add", F_TimelineAdd, 0, 0);
    Builtin_Register("timeline_delete", F_TimelineDelete, 1, 0);
    Builtin_Register("timeline_moment_clear", F_TimelineMomentClear, 2, 0);
    Builtin_Register("timeline_clear", F_TimelineClear, 1, 0);
    Builtin_Register("timeline_moment_add", F_TimelineMomentAdd, 3, 0);
    Builtin_Register("timeline_moment_add_script", F_TimelineMomentAddScript, 3, 0);
    Builtin_Register("timeline_size", F_TimelineSize, 1, 0);
    Builtin_Register("timeline_max_moment", F_TimelineMaxMoment, 1, 0);
}
