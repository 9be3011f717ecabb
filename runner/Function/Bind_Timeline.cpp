// Timeline builtins: existence, names, adding and deleting timelines
// (Timeline/TimeLine_Table) and editing their moments
// (Timeline/TimeLine_Script).
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Timeline/TimeLine_Script.h"
#include "Timeline/TimeLine_Table.h"

namespace {

using namespace binding;

// Binds the timeline names directly to the table and script functions; only timeline_delete has a
// guard in front of its worker.
constexpr char kDeleteMissing[] = "Trying to delete non-existing timeline.";

} // namespace

void Function_Timeline_Register()
{
    // Shares its worker with timeline_get_name below, so a change to TimeLine_GetName shows under
    // both names.
    Bind<TimeLine_GetName>("timeline_name", 1, 0);
    Bind<TimeLine_Exists>("timeline_exists", 1, 0);
    Bind<TimeLine_GetName>("timeline_get_name", 1, 0);
    Bind<TimeLine_Add>("timeline_add", 0, 0);
    // For a missing timeline the guard reports the message and answers 0, without calling
    // TimeLine_Delete.
    Bind<TimeLine_Delete, IfExists<0, TimeLine_Exists, kDeleteMissing, 0>>("timeline_delete", 1, 0);
    Bind<TimeLine_ClearMomentOf>("timeline_moment_clear", 2, 0);
    Bind<TimeLine_ClearOf>("timeline_clear", 1, 0);
    Bind<TimeLine_MomentAddDeprecated>("timeline_moment_add", 3, 0);
    Bind<TimeLine_SetMomentScriptOf>("timeline_moment_add_script", 3, 0);
    Bind<TimeLine_MomentCountOf>("timeline_size", 1, 0);
    Bind<TimeLine_LastMomentOf>("timeline_max_moment", 1, 0);
}
