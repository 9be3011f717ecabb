/*
 * Copies the low byte of each UTF-16 unit into a new block.
 */
#include "Support/StringNarrow.h"

#include <cstddef>

#include "Platform/MemoryManager.h"

char* String_NarrowFromWide(const char16_t* text)
{
    if (!text) return nullptr;
    size_t length = 0;
    while (text[length]) ++length;
    // The loop leaves the last byte alone, so the terminator relies on a zeroed block.
    auto* out = (char*)MM_Alloc(length + 1, true);
    for (size_t i = 0; i < length; ++i) out[i] = (char)(text[i] & 0xFF);
    return out;
}
