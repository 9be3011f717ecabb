// Mouse and keyboard state, and the cursor sprite. Device 0 is the mouse.
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Input_Buttons.h"
#include "IO/Input_Keyboard.h"
#include "Run/Run_State.h"
#include "Support/Utf8.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

BUILTIN_VAR_GETTER(GV_MouseX)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Window_GetDeviceMouseX(0));
}

BUILTIN_VAR_GETTER(GV_MouseY)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Window_GetDeviceMouseY(0));
}

BUILTIN_VAR_GETTER(GV_MouseButton)
{
    (void)self, (void)arrayIndex;
    // The 0 passed here and in the other mouse rows selects the device, so these variables follow
    // the mouse alone and ignore further pointers.
    return BuiltinVar_OutReal(out, IO_DeviceMouseButton(0));
}

BUILTIN_VAR_SETTER(SV_MouseButton)
{
    (void)self, (void)arrayIndex;
    // The button comes first and the device second. Both are plain numbers, so swapping them would
    // still compile.
    IO_SetDeviceMouseButton(BuiltinVar_ToRounded(value), 0);
    return true;
}

BUILTIN_VAR_GETTER(GV_MouseLastButton)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, IO_DeviceLastButton(0));
}

BUILTIN_VAR_SETTER(SV_MouseLastButton)
{
    (void)self, (void)arrayIndex;
    IO_SetDeviceLastButton(BuiltinVar_ToRounded(value), 0);
    return true;
}

BUILTIN_VAR_GETTER(GV_KeyboardKey)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Input_GetCurrentKey());
}

BUILTIN_VAR_SETTER(SV_KeyboardKey)
{
    (void)self, (void)arrayIndex;
    Input_SetCurrentKey(BuiltinVar_ToRounded(value));
    return true;
}

BUILTIN_VAR_GETTER(GV_KeyboardLastKey)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Input_GetLastKey());
}

BUILTIN_VAR_SETTER(SV_KeyboardLastKey)
{
    (void)self, (void)arrayIndex;
    Input_SetLastKey(BuiltinVar_ToRounded(value));
    return true;
}

BUILTIN_VAR_GETTER(GV_KeyboardLastChar)
{
    (void)self, (void)arrayIndex;
    char text[4] = {};
    // Utf8_Encode takes the address of the pointer it is given. The separate cursor leaves text
    // naming the first byte, which RValue_InitString needs below.
    char* cursor = text;
    Utf8_Encode(&cursor, Input_GetLastChar());
    RValue_Release(out);
    out->flags = 0;
    RValue_InitString(out, text);
    return true;
}

// The first byte of a string becomes the last character.
BUILTIN_VAR_SETTER(SV_KeyboardLastChar)
{
    (void)self, (void)arrayIndex;
    // A value of another kind is ignored, yet the setter returns true, so the assignment counts as
    // handled and the last character stays as it was.
    if (RValue_Kind(value) != VALUE_STRING) return true;
    const char* text = RValue_GetText(value);
    // The cast to uint8_t keeps bytes from 0x80 up positive where char is signed: a first byte of
    // 0xC3 is stored as 195, not -61. A string without text stores 0.
    Input_SetLastChar(text ? uint8_t(text[0]) : 0);
    return true;
}

BUILTIN_VAR_GETTER(GV_KeyboardString)
{
    (void)self, (void)arrayIndex;
    RValue_Release(out);
    out->flags = 0;
    RValue_InitString(out, Input_GetKeyboardString());
    return true;
}

// Anything but a string with text empties the typed string.
BUILTIN_VAR_SETTER(SV_KeyboardString)
{
    (void)self, (void)arrayIndex;
    // Null is the clearing value for both cases, a value of another kind and a string whose text
    // is null. This differs from keyboard_lastchar's setter above, which leaves its state alone
    // when the kind is wrong.
    Input_SetKeyboardString(RValue_Kind(value) == VALUE_STRING ? RValue_GetText(value) : nullptr);
    return true;
}

BUILTIN_VAR_GETTER(GV_CursorSprite)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, RunState_Get().cursorSprite);
}

BUILTIN_VAR_SETTER(SV_CursorSprite)
{
    (void)self, (void)arrayIndex;
    // The rounded number is passed on without a check here that such a sprite exists.
    RunState_SetCursorSprite(BuiltinVar_ToRounded(value));
    return true;
}
