/*
 * Measures both texts, allocates once for the summed length and a terminator, then copies them in
 * back to back; a lone text is duplicated by CopyText.
 */
#include "Code/VM_ConcatStrings.h"

#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

// Every joined text carries the same allocation tag.
char* AllocText(size_t size)
{
    return (char*)MemoryManager_Alloc(size, "Files/Code/VM_Exec", 11432, false);
}

char* CopyText(const char* text)
{
    size_t length = std::strlen(text);
    char* result = AllocText(length + 1);
    std::memcpy(result, text, length + 1);
    return result;
}

} // namespace

char* VM_ConcatStrings(const char* a, const char* b)
{
    if (!a && !b) return nullptr;
    if (!a) return CopyText(b);
    if (!b) return CopyText(a);
    size_t lengthA = std::strlen(a);
    size_t lengthB = std::strlen(b);
    char* result = AllocText(lengthA + lengthB + 1);
    std::memcpy(result, a, lengthA);
    // Copying one byte more brings b's terminator along: "ab" and "cde" fill 2 + 4 of the 6 bytes.
    std::memcpy(result + lengthA, b, lengthB + 1);
    return result;
}
