// A font's properties by index, as scripts ask for them: a bad index gives
// the empty answer (no name, size 0, not bold or italic, range -1).
#pragma once
#include <cstdint>

const char* Font_GetFontName(int32_t index);
int32_t Font_GetSize(int32_t index);
bool Font_GetBold(int32_t index);
bool Font_GetItalic(int32_t index);
int32_t Font_GetFirst(int32_t index);
int32_t Font_GetLast(int32_t index);
