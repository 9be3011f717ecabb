// Fields of the oldest map text form: hex digit pairs up to the next ':' or
// ','. Only upper-case digits are meant: 'A'..'F' count 10..15, every other
// character its code minus '0'.
#include <cstring>

#include "DataStructures/DsText.h"
#include "Platform/MemoryManager.h"

namespace {
int Digit(char c)
{
    return (c >= 'A' && c <= 'F') ? c - 55 : c - 48;
}

size_t FieldLength(const char* p)
{
    size_t n = 0;
    while (p[n] && p[n] != ':' && p[n] != ',') ++n;
    return n;
}
} // namespace

char* DsText_ReadHexString(const char** cursor)
{
    const char* p = *cursor;
    size_t length = FieldLength(p);
    auto* text = static_cast<char*>(MemoryManager_Alloc(length / 2 + 1, __FILE__, __LINE__, true));
    for (size_t i = 0; i + 1 < length; i += 2)
        text[i / 2] = (char)((Digit(p[i]) << 4) + Digit(p[i + 1]));
    *cursor = p + length;
    return text;
}

double DsText_ReadHexReal(const char** cursor)
{
    const char* p = *cursor;
    size_t length = FieldLength(p);
    // Most significant byte first; digits past the sixteenth are skipped.
    uint64_t bits = 0;
    size_t used = length < 16 ? length : 16;
    for (size_t i = 0; i < used; ++i) bits |= (uint64_t)(Digit(p[i]) & 0xF) << (60 - 4 * i);
    *cursor = p + length;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
