// The names runtime error reports give events, keys and subtypes.
#include <gtest/gtest.h>

#include <string>

#include "Object/Event_Names.h"

namespace Event_Names_test {

namespace {

TEST(EventNames, EventsByTypeAndSubtype)
{
    // Type 7 covers two families, and the subtype decides: 62 is named as an async event and 12 as
    // another event. Subtype 64 has no name but keeps the async prefix. User events are numbered
    // from 10, so 12 is User Defined 2. Types -1 and 15 lie outside the named range, and 12 is a
    // gap within it.
    struct Case {
        int type, subtype;
        const char* name;
    } cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 3, "Alarm Event for alarm 3"},
        {3, 1, " Step Event1"},
        {5, 65, "Keyboard Event for A-key Key"},
        {6, 60, "Mouse Event for Mouse Wheel Up"},
        {7, 62, "Async Event: HTTP"},
        {7, 64, "Async Event: <unknown>"},
        {7, 12, "Other Event: User Defined 2"},
        {7, 8, "Other Event: End Of Path"},
        {7, 47, "Other Event: Outside View 7"},
        {8, 64, "Draw Event"},
        {9, 13, "Key Press Event for <Enter> Key"},
        {10, 112, "Key Release Event for F1 Key"},
        {12, 0, "<Unknown Event>"},
        {14, 0, "PreCreate Event"},
        {15, 0, "<Unknown Event>"},
        {-1, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(Event_GetName(c.type, c.subtype)), c.name) << c.type;
}

TEST(EventNames, KeysMouseOtherAndAsyncTables)
{
    // The four lookups share one signature, so a function pointer lets a single loop check them
    // all. Several codes sit at the edge of a run: 123 is F12 and 124 has no name, 25 is User
    // Defined 15 and 26 has none.
    struct Case {
        const char* (*lookup)(int32_t);
        int code;
        const char* name;
    } cases[] = {
        {Key_GetName, 48, "0-key"},        {Key_GetName, 90, "Z-key"},          {Key_GetName, 100, "Keypad-4"},
        {Key_GetName, 120, "F9"},          {Key_GetName, 123, "F12"},           {Key_GetName, 124, "<unknown>"},
        {Key_GetName, 1, "<any key>"},     {Key_GetName, 111, "Keypad /"},      {Key_GetName, 108, "<unknown>"},
        {MouseEvent_GetName, 28, "Joystick 1 Button 8"}, {MouseEvent_GetName, 20, "<unknown>"},
        {MouseEvent_GetName, 58, "Glob Middle Released"},
        {OtherEvent_GetName, 25, "User Defined 15"}, {OtherEvent_GetName, 26, "<unknown>"},
        {OtherEvent_GetName, 58, "Animation Update"},
        {AsyncEvent_GetName, 75, "System Event"}, {AsyncEvent_GetName, 65, "<unknown>"},
    };
    // Wrapped in std::string to compare the text and not the pointers.
    for (const Case& c : cases) EXPECT_EQ(std::string(c.lookup(c.code)), c.name) << c.code;
}

} // namespace

}  // namespace Event_Names_test
