/*
 * Turns event, key and subtype codes into readable text. Event_GetName picks the wording by event
 * type and asks the key, mouse, other or async lookup for the subtype's part. Fixed names come
 * from constant tables and stay valid, while composed ones are written to two static buffers, so a
 * caller must copy such a text before asking for another.
 */
#include <cstdio>

#include "Object/Event_Names.h"
#include "Object/Object_Table.h"

namespace {

// Key names need a buffer of their own: WithKey prints the result of Key_GetName into s_eventName,
// and snprintf must not read from the buffer it writes.
char s_eventName[512];
char s_keyName[64];

struct Named {
    int32_t code;
    const char* name;
};

// Scans from the front, so the tables need no particular order. The table size is deduced from the
// array, and new rows need no count to be updated.
template <size_t N>
const char* Lookup(const Named (&table)[N], int32_t code)
{
    for (const Named& n : table)
        if (n.code == code) return n.name;
    return "<unknown>";
}

// Digits, letters, keypad digits and F1 to F12 are missing here because Key_GetName composes them
// before it looks in this table.
const Named kKeys[] = {
    {0, "<no key>"},     {1, "<any key>"},    {8, "<Backspace>"},  {9, "<Tab>"},       {13, "<Enter>"},
    {16, "<Shift>"},     {17, "<Ctrl>"},      {18, "<Alt>"},       {27, "<Escape>"},   {32, "<Space>"},
    {33, "<Page Up>"},   {34, "<Page Down>"}, {35, "<End>"},       {36, "<Home>"},     {37, "<Left>"},
    {38, "<Up>"},        {39, "<Right>"},     {40, "<Down>"},      {45, "<Insert>"},   {46, "<Delete>"},
    {106, "Keypad *"},   {107, "Keypad +"},   {109, "Keypad -"},   {110, "Keypad ."},  {111, "Keypad /"},
};

// Codes of joystick 2 are those of joystick 1 plus 15: button 1 is 21 and 36. The numbering has
// gaps, such as 12 to 15, 20 and 35, which give "<unknown>".
const Named kMouse[] = {
    {0, "Left Button"},          {1, "Right Button"},         {2, "Middle Button"},
    {3, "No Button"},            {4, "Left Pressed"},         {5, "Right Pressed"},
    {6, "Middle Pressed"},       {7, "Left Released"},        {8, "Right Released"},
    {9, "Middle Released"},      {10, "Mouse Enter"},         {11, "Mouse Leave"},
    {16, "Joystick 1 Left"},     {17, "Joystick 1 Right"},    {18, "Joystick 1 Up"},
    {19, "Joystick 1 Down"},     {21, "Joystick 1 Button 1"}, {22, "Joystick 1 Button 2"},
    {23, "Joystick 1 Button 3"}, {24, "Joystick 1 Button 4"}, {25, "Joystick 1 Button 5"},
    {26, "Joystick 1 Button 6"}, {27, "Joystick 1 Button 7"}, {28, "Joystick 1 Button 8"},
    {31, "Joystick 2 Left"},     {32, "Joystick 2 Right"},    {33, "Joystick 2 Up"},
    {34, "Joystick 2 Down"},     {36, "Joystick 2 Button 1"}, {37, "Joystick 2 Button 2"},
    {38, "Joystick 2 Button 3"}, {39, "Joystick 2 Button 4"}, {40, "Joystick 2 Button 5"},
    {41, "Joystick 2 Button 6"}, {42, "Joystick 2 Button 7"}, {43, "Joystick 2 Button 8"},
    {50, "Glob Left Button"},    {51, "Glob Right Button"},   {52, "Glob Middle Button"},
    {53, "Glob Left Pressed"},   {54, "Glob Right Pressed"},  {55, "Glob Middle Pressed"},
    {56, "Glob Left Released"},  {57, "Glob Right Released"}, {58, "Glob Middle Released"},
    {60, "Mouse Wheel Up"},      {61, "Mouse Wheel Down"},
};

// User events start at 10, outside views at 40 and boundary views at 50, so 15 is "User Defined 5"
// and 43 is "Outside View 3".
const Named kOther[] = {
    {0, "Outside Room"},       {1, "Intersect Boundary"}, {2, "Game Start"},        {3, "Game End"},
    {4, "Room Start"},         {5, "Room End"},           {6, "No More Lives"},     {7, "Animation End"},
    {8, "End Of Path"},        {9, "No More Health"},     {10, "User Defined 0"},   {11, "User Defined 1"},
    {12, "User Defined 2"},    {13, "User Defined 3"},    {14, "User Defined 4"},   {15, "User Defined 5"},
    {16, "User Defined 6"},    {17, "User Defined 7"},    {18, "User Defined 8"},   {19, "User Defined 9"},
    {20, "User Defined 10"},   {21, "User Defined 11"},   {22, "User Defined 12"},  {23, "User Defined 13"},
    {24, "User Defined 14"},   {25, "User Defined 15"},   {30, "Close Button"},     {40, "Outside View 0"},
    {41, "Outside View 1"},    {42, "Outside View 2"},    {43, "Outside View 3"},   {44, "Outside View 4"},
    {45, "Outside View 5"},    {46, "Outside View 6"},    {47, "Outside View 7"},   {50, "Boundary View 0"},
    {51, "Boundary View 1"},   {52, "Boundary View 2"},   {53, "Boundary View 3"},  {54, "Boundary View 4"},
    {55, "Boundary View 5"},   {56, "Boundary View 6"},   {57, "Boundary View 7"},  {58, "Animation Update"},
};

// These subtypes also belong to event type 7, so their codes must stay at 60 or above, where
// Event_GetName switches to this table. 64 and 65 have no name.
const Named kAsync[] = {
    {60, "Image Loaded"}, {61, "Sound Loaded"}, {62, "HTTP"},       {63, "Dialog"},
    {66, "IAP"},          {67, "Cloud"},        {68, "Networking"}, {69, "Steam"},
    {70, "Social"},       {71, "Push"},         {72, "Save-Load"},  {73, "Audio Recording"},
    {74, "Audio Playback"}, {75, "System Event"},
};

// Wraps the key's name between the given text and " Key": code 13 with "Key Press Event for "
// gives "Key Press Event for <Enter> Key".
const char* WithKey(const char* before, int32_t code)
{
    std::snprintf(s_eventName, sizeof s_eventName, "%s%s Key", before, Key_GetName(code));
    return s_eventName;
}

} // namespace

const char* Key_GetName(int32_t code)
{
    // The codes of digits and capital letters equal their ASCII values, so the code itself is
    // printed as the character: 65 gives "A-key".
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
        std::snprintf(s_keyName, sizeof s_keyName, "%c-key", char(code));
        return s_keyName;
    }
    if (code >= 96 && code <= 105) {
        // The first keypad code, 96, stands for digit 0, so 100 gives "Keypad-4".
        std::snprintf(s_keyName, sizeof s_keyName, "Keypad-%d", int(code - 96));
        return s_keyName;
    }
    if (code >= 112 && code <= 123) {
        // Function keys count from 1, hence 111 and not 112: code 112 gives "F1" and 123 gives
        // "F12".
        std::snprintf(s_keyName, sizeof s_keyName, "F%d", int(code - 111));
        return s_keyName;
    }
    return Lookup(kKeys, code);
}

const char* MouseEvent_GetName(int32_t subtype)
{
    return Lookup(kMouse, subtype);
}

const char* OtherEvent_GetName(int32_t subtype)
{
    return Lookup(kOther, subtype);
}

const char* AsyncEvent_GetName(int32_t subtype)
{
    return Lookup(kAsync, subtype);
}

// Cases that return at once give a literal or the result of WithKey; those that break have filled
// s_eventName, which is returned at the end.
const char* Event_GetName(int32_t type, int32_t subtype)
{
    switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: std::snprintf(s_eventName, sizeof s_eventName, "Alarm Event for alarm %d", int(subtype)); break;
    case 3: std::snprintf(s_eventName, sizeof s_eventName, " Step Event%d", int(subtype)); break;
    case 4: {
        // The name may be null, and passing null to %s is undefined, so an empty text takes its
        // place.
        const char* object = Object_GetName(subtype);
        std::snprintf(s_eventName, sizeof s_eventName, " Step Event%s", object ? object : "");
        break;
    }
    case 5: return WithKey("Keyboard Event for ", subtype);
    case 6: std::snprintf(s_eventName, sizeof s_eventName, "Mouse Event for %s", MouseEvent_GetName(subtype)); break;
    case 7:
        // Type 7 covers two families, split at 60: subtype 58 gives "Other Event: Animation
        // Update" and 62 gives "Async Event: HTTP".
        if (subtype >= 60)
            std::snprintf(s_eventName, sizeof s_eventName, "Async Event: %s", AsyncEvent_GetName(subtype));
        else
            std::snprintf(s_eventName, sizeof s_eventName, "Other Event: %s", OtherEvent_GetName(subtype));
        break;
    case 8: return "Draw Event";
    case 9: return WithKey("Key Press Event for ", subtype);
    case 10: return WithKey("Key Release Event for ", subtype);
    case 14: return "PreCreate Event";
    // Types 11 to 13 have no case in this switch and end here too.
    default: return "<Unknown Event>";
    }
    return s_eventName;
}
