/*
 * Forwards each call to the matching function of the input state and keeps nothing itself, so both
 * sets of names reach the same values.
 */
#include "IO/Input_Keyboard.h"

#include "IO/Input_State.h"

int32_t Input_GetCurrentKey()
{
    return IO_GetCurrentKey();
}

void Input_SetCurrentKey(int32_t key)
{
    IO_SetCurrentKey(key);
}

int32_t Input_GetLastKey()
{
    return IO_GetLastKey();
}

void Input_SetLastKey(int32_t key)
{
    IO_SetLastKey(key);
}

uint16_t Input_GetLastChar()
{
    return IO_GetLastChar();
}

void Input_SetLastChar(uint8_t c)
{
    // The cast reads the byte as signed, so 0xE9 is passed on as -23.
    IO_SetLastChar(int8_t(c));
}

const char* Input_GetKeyboardString()
{
    return IO_GetKeyboardString();
}

void Input_SetKeyboardString(const char* text)
{
    IO_SetKeyboardString(text);
}
