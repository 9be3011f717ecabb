#include "IO/Input_Keyboard.h"

#include "Support/Utf8.h"

namespace {

int32_t s_currentKey;
int32_t s_lastKey;
uint16_t s_lastChar;
uint16_t s_typed[Input_KeyboardStringMax];
int32_t s_typedLength;
// Three bytes at most per 16-bit character, and the terminator.
char s_encoded[Input_KeyboardStringMax * 3 + 1];

} // namespace

int32_t Input_GetCurrentKey()
{
    return s_currentKey;
}

void Input_SetCurrentKey(int32_t key)
{
    if (uint32_t(key) < 256) s_currentKey = key;
}

int32_t Input_GetLastKey()
{
    return s_lastKey;
}

void Input_SetLastKey(int32_t key)
{
    s_lastKey = key;
}

uint16_t Input_GetLastChar()
{
    return s_lastChar;
}

void Input_SetLastChar(uint16_t c)
{
    s_lastChar = c;
}

const char* Input_GetKeyboardString()
{
    char* cursor = s_encoded;
    for (int32_t i = 0; i < s_typedLength; ++i) Utf8_Encode(&cursor, s_typed[i]);
    *cursor = 0;
    return s_encoded;
}

void Input_SetKeyboardString(const char* text)
{
    s_typedLength = 0;
    if (!text) return;
    const char* cursor = text;
    while (*cursor && s_typedLength < Input_KeyboardStringMax) s_typed[s_typedLength++] = Utf8_Decode(&cursor);
}

void Input_ClearKeyboardState()
{
    s_currentKey = 0;
    s_lastKey = 0;
    s_lastChar = 0;
    s_typedLength = 0;
}
