// The gesture settings as scripts set and read them; only games of the
// newer format have them.
#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "IO/Gesture.h"

namespace {

// Changes one setting through a full copy: the current settings are fetched, change alters the
// copy, and the whole set is stored again. The other fields keep their values, and each setter in
// this group goes through Gesture_SetSettings.
template <typename Change>
void Update(Change change)
{
    GestureSettings s = Gesture_GetSettings();
    change(s);
    Gesture_SetSettings(s);
}

int64_t Microseconds(const RValue* args)
{
    // Scripts give seconds and the settings hold whole microseconds. The cast cuts towards zero:
    // 0.25 becomes 250000, and a fraction of a microsecond is lost.
    return int64_t(Arg_GetReal(args, 0) * 1000000.0);
}

} // namespace

// Makes a pair of handlers for a time field: name sets it and name##Get reads it, so
// F_GestureDragTime also defines F_GestureDragTimeGet. The argument is converted before the lambda
// is built, which then carries only the number. The getter divides by the same 1000000, so 250000
// goes back to the script as 0.25. The setter writes nothing to result.
#define GESTURE_TIME(name, field)                                                                                 \
    FUNCTION_BUILTIN(name)                                                                                        \
    {                                                                                                             \
        const int64_t us = Microseconds(args);                                                                    \
        Update([us](GestureSettings& s) { s.field = us; });                                                       \
    }                                                                                                             \
    FUNCTION_BUILTIN(name##Get) { RValue_SetReal(result, double(Gesture_GetSettings().field) / 1000000.0); }
// The same pair for a float field, with no change of unit. A value is rounded to float when set
// and widened when read, so 0.1 comes back as about 0.1000000015.
#define GESTURE_FLOAT(name, field)                                                                                \
    FUNCTION_BUILTIN(name)                                                                                        \
    {                                                                                                             \
        const float v = Arg_GetFloat(args, 0);                                                                    \
        Update([v](GestureSettings& s) { s.field = v; });                                                         \
    }                                                                                                             \
    FUNCTION_BUILTIN(name##Get) { RValue_SetReal(result, double(Gesture_GetSettings().field)); }

// Each line defines both handlers of one setting. The choice of macro fixes the unit: a duration
// entered as GESTURE_FLOAT would be stored as plain seconds where microseconds are expected. A new
// setting needs a line here and two rows in the registration below.
GESTURE_TIME(F_GestureDragTime, dragTime)
GESTURE_FLOAT(F_GestureDragDistance, dragDistance)
GESTURE_FLOAT(F_GestureFlickSpeed, flickSpeed)
GESTURE_TIME(F_GestureDoubleTapTime, doubleTapTime)
GESTURE_FLOAT(F_GestureDoubleTapDistance, doubleTapDistance)
GESTURE_FLOAT(F_GesturePinchDistance, pinchDistance)
GESTURE_FLOAT(F_GesturePinchAngleTowards, pinchAngleTowards)
GESTURE_FLOAT(F_GesturePinchAngleAway, pinchAngleAway)
GESTURE_TIME(F_GestureRotateTime, rotateTime)
GESTURE_FLOAT(F_GestureRotateAngle, rotateAngle)
#undef GESTURE_TIME
#undef GESTURE_FLOAT

FUNCTION_BUILTIN(F_GestureTapCount)
{
    // Written out by hand because the field is a flag and both macros above read their argument as
    // a number.
    const bool on = Arg_GetBool(args, 0);
    Update([on](GestureSettings& s) { s.tapCount = on; });
}

FUNCTION_BUILTIN(F_GestureTapCountGet)
{
    // Flags go back to scripts as 1 or 0.
    RValue_SetReal(result, Gesture_GetSettings().tapCount ? 1.0 : 0.0);
}

void Gesture_RegisterBuiltins()
{
    // In a game of the older format none of these names enters the table. The question is asked
    // only here, so the format has to be known before registration runs.
    if (!Archive_NewerFormat()) return;
    // Setters take one argument and read args[0] without testing argc, so the count of 1 must stay
    // in step with them.
    Builtin_Register("gesture_drag_time", F_GestureDragTime, 1, 0);
    Builtin_Register("gesture_drag_distance", F_GestureDragDistance, 1, 0);
    Builtin_Register("gesture_flick_speed", F_GestureFlickSpeed, 1, 0);
    Builtin_Register("gesture_double_tap_time", F_GestureDoubleTapTime, 1, 0);
    Builtin_Register("gesture_double_tap_distance", F_GestureDoubleTapDistance, 1, 0);
    Builtin_Register("gesture_pinch_distance", F_GesturePinchDistance, 1, 0);
    Builtin_Register("gesture_pinch_angle_towards", F_GesturePinchAngleTowards, 1, 0);
    Builtin_Register("gesture_pinch_angle_away", F_GesturePinchAngleAway, 1, 0);
    Builtin_Register("gesture_rotate_time", F_GestureRotateTime, 1, 0);
    Builtin_Register("gesture_rotate_angle", F_GestureRotateAngle, 1, 0);
    Builtin_Register("gesture_tap_count", F_GestureTapCount, 1, 0);
    // The getters take no arguments. Their handlers carry Get at the end, while the script names
    // have get_ after gesture_.
    Builtin_Register("gesture_get_drag_time", F_GestureDragTimeGet, 0, 0);
    Builtin_Register("gesture_get_drag_distance", F_GestureDragDistanceGet, 0, 0);
    Builtin_Register("gesture_get_flick_speed", F_GestureFlickSpeedGet, 0, 0);
    Builtin_Register("gesture_get_double_tap_time", F_GestureDoubleTapTimeGet, 0, 0);
    Builtin_Register("gesture_get_double_tap_distance", F_GestureDoubleTapDistanceGet, 0, 0);
    Builtin_Register("gesture_get_pinch_distance", F_GesturePinchDistanceGet, 0, 0);
    Builtin_Register("gesture_get_pinch_angle_towards", F_GesturePinchAngleTowardsGet, 0, 0);
    Builtin_Register("gesture_get_pinch_angle_away", F_GesturePinchAngleAwayGet, 0, 0);
    Builtin_Register("gesture_get_rotate_time", F_GestureRotateTimeGet, 0, 0);
    Builtin_Register("gesture_get_rotate_angle", F_GestureRotateAngleGet, 0, 0);
    Builtin_Register("gesture_get_tap_count", F_GestureTapCountGet, 0, 0);
}
