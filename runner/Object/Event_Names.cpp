/*
 * Gives an event's display name from its type, with the number refining it for alarm, step, other
 * and draw events. Most names are literals; numbered ones are formatted into s_name, whose text
 * lasts until the next numbered name is asked for.
 */
#include <cstdio>

#include "Object/Event_Current.h"

namespace {

char s_name[512];

// Single names come from the switch, and numbered families are composed below it.
const char* OtherEventName(int32_t n)
{
    switch (n) {
    case 0: return "Outside Room";
    case 1: return "Intersect Boundary";
    case 2: return "Game Start";
    case 3: return "Game End";
    case 4: return "Room Start";
    case 5: return "Room End";
    case 6: return "No More Lives";
    case 7: return "Animation End";
    case 8: return "End of Path";
    case 9: return "No More Health";
    case 30: return "Close Button";
    case 58: return "Animation Update";
    case 60: return "Image Loaded";
    case 61: return "Sound Loaded";
    case 62: return "HTTP";
    case 63: return "Dialog";
    case 66: return "IAP";
    case 67: return "Cloud";
    case 68: return "Networking";
    case 69: return "Steam";
    case 70: return "Social";
    case 71: return "Push";
    case 72: return "Save-Load";
    case 73: return "Audio Recording";
    case 74: return "Audio Playback";
    case 75: return "System Event";
    default: break;
    }
    // The first number of a family is subtracted so that counting starts at 0: 12 gives "User
    // Defined 2" and 57 gives "Boundary View 7". Numbers outside the three ranges, such as 26, get
    // the general name.
    if (n >= 10 && n <= 25) std::snprintf(s_name, sizeof s_name, "User Defined %d", int(n - 10));
    else if (n >= 40 && n <= 47) std::snprintf(s_name, sizeof s_name, "Outside View %d", int(n - 40));
    else if (n >= 50 && n <= 57) std::snprintf(s_name, sizeof s_name, "Boundary View %d", int(n - 50));
    else return "Other Event";
    return s_name;
}

// Numbers other than 1 and 2, 0 among them, give the plain step name.
const char* StepEventName(int32_t n)
{
    if (n == 1) return "Begin Step Event";
    if (n == 2) return "End Step Event";
    return "Step Event";
}

const char* DrawEventName(int32_t n)
{
    switch (n) {
    case 64: return "Draw GUI Event";
    case 72: return "Draw Begin Event";
    case 73: return "Draw End Event";
    case 74: return "Draw GUI Begin Event";
    case 75: return "Draw GUI End Event";
    case 76: return "Pre-Draw Event";
    case 77: return "Post-Draw Event";
    // Number 0 and unlisted numbers share the plain draw name.
    default: return "Draw Event";
    }
}

} // namespace

const char* Event_GetDisplayName(int32_t type, int32_t number)
{
    switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2:
        std::snprintf(s_name, sizeof s_name, "Alarm Event for alarm %d", int(number));
        return s_name;
    case 3: return StepEventName(number);
    // For collision, keyboard and mouse events the number is ignored, so the object, key or button
    // doesn't appear in the text.
    case 4: return "Collision Event";
    case 5: return "Keyboard Event";
    case 6: return "Mouse Event";
    case 7: return OtherEventName(number);
    case 8: return DrawEventName(number);
    case 9: return "Key Press Event";
    case 10: return "Key Release Event";
    case 11: return "Trigger Event";
    case 12: return "CleanUp Event";
    case 13: return "Gesture Event";
    case 14: return "PreCreate Event";
    default: return "<Unknown Event>";
    }
}
