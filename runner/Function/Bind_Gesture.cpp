// The gesture settings as scripts set and read them (IO/Gesture_Script);
// only games of the newer format have them.
#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "IO/Gesture_Script.h"

// Gives each gesture setting a setter that takes one argument and a getter that takes none. The
// setting is a pointer to a GestureSettings member passed as a template argument, so one function
// template serves many settings. The setters come first and the getters follow in the same order.
void Gesture_RegisterBuiltins()
{
    // Leaving before the first Bind means that in an older game this function registers none of
    // the names.
    if (!Archive_NewerFormat()) return;
    // Times go through SetTime and Time, other amounts through SetMeasure and Measure. A setting
    // needs the same form on both sides: dragTime is set here by SetTime and read back by Time.
    Bind<&GestureScript_SetTime<&GestureSettings::dragTime>>("gesture_drag_time", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::dragDistance>>("gesture_drag_distance", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::flickSpeed>>("gesture_flick_speed", 1, 0);
    Bind<&GestureScript_SetTime<&GestureSettings::doubleTapTime>>("gesture_double_tap_time", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::doubleTapDistance>>("gesture_double_tap_distance", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::pinchDistance>>("gesture_pinch_distance", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::pinchAngleTowards>>("gesture_pinch_angle_towards", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::pinchAngleAway>>("gesture_pinch_angle_away", 1, 0);
    Bind<&GestureScript_SetTime<&GestureSettings::rotateTime>>("gesture_rotate_time", 1, 0);
    Bind<&GestureScript_SetMeasure<&GestureSettings::rotateAngle>>("gesture_rotate_angle", 1, 0);
    // The tap count has its own pair of functions, which take no member pointer.
    Bind<&GestureScript_SetTapCount>("gesture_tap_count", 1, 0);
    Bind<&GestureScript_Time<&GestureSettings::dragTime>>("gesture_get_drag_time", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::dragDistance>>("gesture_get_drag_distance", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::flickSpeed>>("gesture_get_flick_speed", 0, 0);
    Bind<&GestureScript_Time<&GestureSettings::doubleTapTime>>("gesture_get_double_tap_time", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::doubleTapDistance>>("gesture_get_double_tap_distance", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::pinchDistance>>("gesture_get_pinch_distance", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::pinchAngleTowards>>("gesture_get_pinch_angle_towards", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::pinchAngleAway>>("gesture_get_pinch_angle_away", 0, 0);
    Bind<&GestureScript_Time<&GestureSettings::rotateTime>>("gesture_get_rotate_time", 0, 0);
    Bind<&GestureScript_Measure<&GestureSettings::rotateAngle>>("gesture_get_rotate_angle", 0, 0);
    Bind<&GestureScript_TapCount>("gesture_get_tap_count", 0, 0);
}
