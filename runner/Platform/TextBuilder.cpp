#include "Platform/TextBuilder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "Platform/MemoryManager.h"

int32_t TextGrowth_NewCapacity(int32_t capacity, int32_t length, int32_t n)
{
    int64_t room = int64_t(capacity) - length - 1;
    if (room >= n) return capacity;
    // Grow by half, or to half again the size needed when that is larger.
    int64_t grown = capacity == 0 ? int64_t(n) * 3 / 2 : int64_t(capacity) * 3 / 2;
    int64_t needed = (int64_t(length) + n) * 3 / 2;
    if (needed > grown) grown = needed;
    if (grown > INT32_MAX) {
        // A text of more than 2 GB cannot be described by the 32-bit fields;
        // give the largest block when it still holds the request, else this
        // is out of memory like any failed allocation.
        if (int64_t(length) + n + 1 > INT32_MAX) std::abort();
        grown = INT32_MAX;
    }
    return int32_t(grown);
}

char* TextBuilder::Reserve(int32_t n)
{
    int32_t newCapacity = TextGrowth_NewCapacity(capacity, length, n);
    if (newCapacity != capacity) {
        char* block = static_cast<char*>(MM_Alloc(size_t(newCapacity), true));
        if (text) {
            std::memcpy(block, text, size_t(capacity));
            MemoryManager_Free(text);
        }
        text = block;
        capacity = newCapacity;
    }
    return text + length;
}

void TextBuilder::Append(const char* s)
{
    if (!s) return;
    size_t len = std::strlen(s);
    if (len >= size_t(INT32_MAX)) std::abort();
    char* end = Reserve(int32_t(len) + 1);
    std::memcpy(end, s, len + 1);
    length += int32_t(len);
}

void TextBuilder::AppendBytes(const char* s, int64_t n)
{
    if (!s || n <= 0) return;
    if (n >= int64_t(INT32_MAX)) std::abort();
    char* end = Reserve(int32_t(n) + 1);
    std::memcpy(end, s, size_t(n));
    end[n] = '\0';
    length += int32_t(n);
}

char* TextBuilder::Take()
{
    if (!text) Reserve(1);
    char* finished = text;
    text = nullptr;
    capacity = 0;
    length = 0;
    return finished;
}

void TextBuilder::AppendInt(int64_t n)
{
    char scratch[256];
    std::snprintf(scratch, sizeof scratch, "%" PRId64, n);
    Append(scratch);
}

void TextBuilder::Free()
{
    if (text) MemoryManager_Free(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}
