// Growable zero-terminated text on the system heap (malloc/free), for texts
// built where the memory manager must not be involved (crash reports,
// backtraces). A plain record: zero-initialise it before first use.
#pragma once
#include <cstdarg>
#include <cstdint>

struct StringBuilder {
    char* text;        // zero-terminated when not null
    int32_t capacity;  // size of the block in bytes
    int32_t length;    // length of the text without the terminator

    // Makes room for n more bytes.
    void Grow(int32_t n);
    // printf-style appends.
    void AppendV(const char* format, va_list args);
    void AppendF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends a zero-terminated text; null appends nothing.
    void Append(const char* s);
    // Frees the block and clears the three fields.
    void Free();
};
