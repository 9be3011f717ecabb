/*
 * Puts a mixed set of builtins into the script table and implements those for events, alarms and
 * game speed. The event builtins turn script numbers into an event type and subtype and run the
 * event at once for self and other. The alarm builtins act on self, while the speed builtins read
 * and write the shared g_GameTimer, converting between frames per second and microseconds per
 * frame. The registration function adds these together with debug and variable builtins defined
 * elsewhere, and calls the registrars of whole groups in between.
 */
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Date.h"
#include "Function/Function_Debug.h"
#include "Function/Function_External.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Variable.h"
#include "Function/Function_Window.h"
#include "Object/Instance.h"
#include "Object/Event_Perform.h"
#include "Run/Run_Frame.h"

namespace {

// User events are "other" events (type 7) from subtype 10 on.
constexpr int32_t kEventOther = 7;
constexpr int32_t kUserEventBase = 10;

FUNCTION_BUILTIN(F_EventInherited)
{
    Event_PerformInherited(self, other);
}

FUNCTION_BUILTIN(F_EventPerform)
{
    const int32_t type = Arg_GetInt32(args, 0);
    const int32_t subtype = Arg_GetInt32(args, 1);
    // Set before the event runs, so the call has a defined result whatever the event's code does.
    Result_SetUndefined(result);
    Event_PerformSelf(self, other, type, subtype);
}

FUNCTION_BUILTIN(F_EventUser)
{
    const int32_t n = Arg_GetInt32(args, 0);
    Result_SetUndefined(result);
    // Adding in unsigned arithmetic makes a huge n wrap instead of overflowing a signed int, which
    // would be undefined. event_user(3) performs subtype 13.
    Event_PerformSelf(self, other, kEventOther, int32_t(uint32_t(n) + kUserEventBase));
}

// The object is named by the script, so the event can be taken from an object other than the
// instance's own, while self and other stay as they are.
FUNCTION_BUILTIN(F_EventPerformObject)
{
    const int32_t object = Arg_GetInt32(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    const int32_t subtype = Arg_GetInt32(args, 2);
    Event_Perform(self, other, object, type, subtype);
}

// Alarms outside 0 to 11 are ignored by the instance (and read as -1).
FUNCTION_BUILTIN(F_AlarmSet)
{
    const int32_t n = Arg_GetInt32(args, 0);
    const int32_t steps = Arg_GetInt32(args, 1);
    if (self) self->SetAlarm(n, steps);
}

// Without an instance the answer is -1, the same as for an alarm number out of range.
FUNCTION_BUILTIN(F_AlarmGet)
{
    const int32_t n = Arg_GetInt32(args, 0);
    RValue_SetReal(result, self ? double(self->GetAlarm(n)) : -1.0);
}

// Type 0 gives the speed in frames per second, type 1 in microseconds per frame: 20000 with type 1
// sets 1000000 / 20000 = 50 fps. Another type changes nothing unless the value is 0.
FUNCTION_BUILTIN(F_GameSetSpeed)
{
    const double value = Arg_GetReal(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    if (value < 0.0) {
        Error_Display("game_set_speed() - game time can't run backwards", false);
        return;
    }
    // Zero is handled before the type is looked at, which also keeps it out of the division for
    // type 1.
    if (value == 0.0)
        g_GameTimer.SetFps(0.0);
    else if (type == 0)
        g_GameTimer.SetFps(value);
    else if (type == 1)
        g_GameTimer.SetFps(1000000.0 / value);
}

FUNCTION_BUILTIN(F_GameGetSpeed)
{
    const int32_t type = Arg_GetInt32(args, 0);
    double speed = 0.0;
    // The guard leaves a stopped timer at 0 and avoids dividing by zero. Any type but 0 is
    // answered in microseconds, so 50 fps reads as 20000.
    if (g_GameTimer.targetRate > 0.0) speed = type == 0 ? g_GameTimer.GetFps() : 1000000.0 / g_GameTimer.GetFps();
    RValue_SetReal(result, speed);
}

} // namespace

// The external call builtins stand after event_perform_object only when
// calls into libraries are allowed for the run; this runner makes no such
// calls, so they are not registered.
void Function_Misc_Register()
{
    Builtin_Register("event_inherited", &F_EventInherited, 0, 0);
    Builtin_Register("event_perform", &F_EventPerform, 2, 0);
    Builtin_Register("event_user", &F_EventUser, 1, 0);
    Builtin_Register("event_perform_object", &F_EventPerformObject, 3, 0);
    Function_External_Register();

    Function_WindowHandles_Register();

    Builtin_Register("show_debug_message", &F_ShowDebugMessage, 1, 0);
    Builtin_Register("show_debug_overlay", &F_ShowDebugOverlay, 1, 0);
    Builtin_Register("debug_event", &F_DebugEvent, 1, 0);
    Builtin_Register("debug_get_callstack", &F_DebugGetCallstack, 0, 0);

    Function_ProgramSettings_Register();
    Builtin_Register("alarm_set", &F_AlarmSet, 2, 0);
    Builtin_Register("alarm_get", &F_AlarmGet, 1, 0);

    Builtin_Register("variable_global_exists", &F_VariableGlobalExists, 1, 0);
    Builtin_Register("variable_global_get", &F_VariableGlobalGet, 1, 0);
    Builtin_Register("variable_global_set", &F_VariableGlobalSet, 2, 0);
    Builtin_Register("variable_instance_exists", &F_VariableInstanceExists, 2, 0);
    Builtin_Register("variable_instance_get", &F_VariableInstanceGet, 2, 0);
    Builtin_Register("variable_instance_set", &F_VariableInstanceSet, 3, 0);
    Builtin_Register("variable_instance_get_names", &F_VariableInstanceGetNames, 1, 0);

    Function_Clipboard_Register();

    Function_Date_Register();

    Builtin_Register("game_set_speed", &F_GameSetSpeed, 2, 1);
    Builtin_Register("game_get_speed", &F_GameGetSpeed, 1, 1);
}
