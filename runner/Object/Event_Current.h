// The current event record: which event runs, and for which object (or
// timeline). Read by event_type, event_number, event_object,
// event_inherited and the runtime error report.
#pragma once
#include <cstdint>

struct CurrentEvent {
    int32_t type = 0;     // -1 while a shader compiles, 100000 for a timeline moment
    int32_t number = 0;   // subtype, or the moment's time
    int32_t object = -1;  // object whose handler runs, or the timeline index
    int32_t action = 0;   // action number; nothing sets it
};

// The event module's state: the current event record, how deep handlers
// nest (0 when none runs) and the legacy actions' relative switch (see
// Object/Action_Relative.h).
struct Event_State {
    CurrentEvent current;
    int32_t depth = 0;
    bool actionRelative = false;
};
Event_State& Event_GetState();
// No event running, no nesting (a new runner state, tests).
void Event_ResetState();
// The running event's type and number; its object stays.
void Event_SetCurrent(int32_t type, int32_t number);
void Event_SetCurrentObject(int32_t object);

// Display name of an event for error reports ("Create Event", "Alarm Event
// for alarm 3", "User Defined 2", ...); "<Unknown Event>" for a type without
// one. Formatted names share one buffer between calls.
const char* Event_GetDisplayName(int32_t type, int32_t number);
