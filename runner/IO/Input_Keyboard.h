// The keyboard state game code reads and writes: the key held now, the last
// key and character, and the typed string.
#pragma once
#include <cstdint>

constexpr int Input_KeyboardStringMax = 1024;

int32_t Input_GetCurrentKey();
// Stores only keys 0 .. 255.
void Input_SetCurrentKey(int32_t key);
int32_t Input_GetLastKey();
void Input_SetLastKey(int32_t key);
uint16_t Input_GetLastChar();
void Input_SetLastChar(uint16_t c);
// The typed string encoded as UTF-8 in the module's own buffer.
const char* Input_GetKeyboardString();
// Decodes at most 1024 characters of UTF-8; null empties the string.
void Input_SetKeyboardString(const char* text);
// Every value above back to none.
void Input_ClearKeyboardState();
