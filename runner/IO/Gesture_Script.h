// The gesture settings as scripts set and read them: times in seconds (kept
// in microseconds), distances, speeds and angles as they are, and whether
// taps are counted.
#pragma once
#include <cstdint>

#include "IO/Gesture.h"

template <int64_t GestureSettings::*Field>
void GestureScript_SetTime(double seconds)
{
    GestureSettings s = Gesture_GetSettings();
    s.*Field = int64_t(seconds * 1000000.0);
    Gesture_SetSettings(s);
}

template <int64_t GestureSettings::*Field>
double GestureScript_Time()
{
    return double(Gesture_GetSettings().*Field) / 1000000.0;
}

template <float GestureSettings::*Field>
void GestureScript_SetMeasure(float value)
{
    GestureSettings s = Gesture_GetSettings();
    s.*Field = value;
    Gesture_SetSettings(s);
}

template <float GestureSettings::*Field>
double GestureScript_Measure()
{
    return double(Gesture_GetSettings().*Field);
}

inline void GestureScript_SetTapCount(bool on)
{
    GestureSettings s = Gesture_GetSettings();
    s.tapCount = on;
    Gesture_SetSettings(s);
}

inline bool GestureScript_TapCount()
{
    return Gesture_GetSettings().tapCount;
}
