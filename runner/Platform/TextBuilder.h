// Growable zero-terminated text whose block comes from the memory manager.
// A plain record: zero-initialise it (TextBuilder b{}) before first use.
#pragma once
#include <cstdint>

struct TextBuilder {
    char* text;        // zero-terminated when not null
    int32_t capacity;  // size of the block in bytes
    int32_t length;    // length of the text without the terminator

    // Makes room for n more bytes; returns the end of the text.
    char* Reserve(int32_t n);
    // Appends a zero-terminated text; null appends nothing.
    void Append(const char* s);
    // Appends n bytes of s (n <= 0 appends nothing) and keeps the text
    // terminated.
    void AppendBytes(const char* s, int64_t n);
    // Hands over the finished text (an empty text when nothing was appended)
    // and leaves the builder empty; the caller frees it.
    char* Take();
    // Appends n in decimal.
    void AppendInt(int64_t n);
    // Frees the block and clears the three fields.
    void Free();
};

// The growth rule shared by the text builders: the capacity a block of
// `capacity` bytes holding `length` bytes must grow to so that n more bytes
// fit, or `capacity` itself when they fit already.
int32_t TextGrowth_NewCapacity(int32_t capacity, int32_t length, int32_t n);
