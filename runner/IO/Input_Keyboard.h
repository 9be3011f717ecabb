// The keyboard state game code reads and writes: the key held now, the last
// key and character, and the typed string (the frame copy of the input
// state).
#pragma once
#include <cstdint>

constexpr int Input_KeyboardStringMax = 1024;

int32_t Input_GetCurrentKey();
// Stores only keys 0 .. 255.
void Input_SetCurrentKey(int32_t key);
int32_t Input_GetLastKey();
void Input_SetLastKey(int32_t key);
uint16_t Input_GetLastChar();
// The code is a signed byte, widened with its sign.
void Input_SetLastChar(uint8_t c);
// The typed string encoded as UTF-8 in the module's own buffer.
const char* Input_GetKeyboardString();
// At most 1024 UTF-16 units of the UTF-8 text; null empties the string.
void Input_SetKeyboardString(const char* text);
