// Events, alarms and the game speed (Object/Event_Perform, Run/Instance_Script,
// Run/Run_Frame), registered among the debug output, external calls, window
// handles, program settings, variables, clipboard and dates at their places.
#include "Code/VM_DebugEvent.h"
#include "Function/Bind.h"
#include "Function/Function_Date.h"
#include "Function/Function_Debug.h"
#include "Function/Function_External.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Variable.h"
#include "Function/Function_Window.h"
#include "Object/Event_Perform.h"
#include "Option/Switches.h"
#include "Run/Instance_Script.h"
#include "Run/Run_Frame.h"

namespace {

using namespace binding;

} // namespace

// The external call builtins stand after event_perform_object only when
// calls into libraries are allowed for the run; this runner makes no such
// calls, so they are not registered.
void Function_Misc_Register()
{
    Bind<Event_PerformInherited, Always, Self, Other>("event_inherited", 0, 0);
    Bind<Event_PerformSelf, AnswersUndefined, Self, Other, Int, Int>("event_perform", 2, 0);
    Bind<Event_PerformUser, AnswersUndefined, Self, Other, Int>("event_user", 1, 0);
    Bind<Event_Perform, Always, Self, Other, Int, Int, Int>("event_perform_object", 3, 0);
    Function_External_Register();

    Function_WindowHandles_Register();

    Bind<show_debug_message_direct, AnswersUndefined, Value>("show_debug_message", 1, 0);
    Bind<Switches_ShowDebugOverlay>("show_debug_overlay", 1, 0);
    Bind<VM_DebugEvent, Always, ArgText>("debug_event", 1, 0);
    Builtin_Register("debug_get_callstack", &F_DebugGetCallstack, 0, 0);

    Function_ProgramSettings_Register();
    Bind<Alarm_SetOn, Always, Self, Int, Int>("alarm_set", 2, 0);
    Bind<Alarm_GetOf, Always, Self, Int>("alarm_get", 1, 0);

    Function_Variable_Register();

    Function_Clipboard_Register();

    Function_Date_Register();

    Bind<Frame_SetGameSpeed>("game_set_speed", 2, 1);
    Bind<Frame_GetGameSpeed>("game_get_speed", 1, 1);
}
