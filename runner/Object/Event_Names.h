// Names of events, keys and subtypes as runtime error reports show them.
// Formatted names live in shared buffers: the next call of the same
// function overwrites the text of the last.
#pragma once
#include <cstdint>

// "Create Event", "Alarm Event for alarm 3", "Keyboard Event for A-key Key",
// "Async Event: HTTP", ...; "<Unknown Event>" for a type without a name.
const char* Event_GetName(int32_t type, int32_t subtype);
// "A-key", "Keypad-4", "F9", "<Enter>", ...; "<unknown>" for other codes.
const char* Key_GetName(int32_t code);
const char* MouseEvent_GetName(int32_t subtype);
const char* OtherEvent_GetName(int32_t subtype);
const char* AsyncEvent_GetName(int32_t subtype);
