// The event-data map of the skeleton animation or gesture event being
// dispatched (event_data).
#pragma once
#include <cstdint>

// The map's id: -1 outside such an event.
int32_t EventData_MapId();
// Set while the event runs; -1 after it.
void EventData_SetMapId(int32_t map);
// Outside any event again (a new runner state, tests).
void EventData_Reset();
