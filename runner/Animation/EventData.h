// The event-data map of the skeleton animation or gesture event being
// dispatched (event_data).
#pragma once
#include <cstdint>

extern int32_t EventData_MapId;  // -1 outside such an event
