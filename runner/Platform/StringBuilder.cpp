/*
 * Appends text to a calloc block that is replaced by a larger one when room runs out, so its
 * address may change with an append. Append measures its text and grows beforehand; AppendV learns
 * the size only by formatting, so it grows and formats again until the result fits. Running out of
 * memory ends the program.
 */
#include "Platform/StringBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/TextBuilder.h"

namespace {
// The whole old block is copied, so newCapacity must not be below the current capacity.
void MoveToCapacity(StringBuilder& b, int32_t newCapacity)
{
    if (newCapacity == b.capacity) return;
    char* block = static_cast<char*>(std::calloc(size_t(newCapacity), 1));
    if (!block) std::abort();
    if (b.text) {
        std::memcpy(block, b.text, size_t(b.capacity));
        std::free(b.text);
    }
    b.text = block;
    b.capacity = newCapacity;
}

int32_t FormatLength(const char* format)
{
    size_t len = std::strlen(format);
    return len > size_t(INT32_MAX / 4) ? INT32_MAX / 4 : int32_t(len);
}
} // namespace

void StringBuilder::Grow(int32_t n)
{
    MoveToCapacity(*this, TextGrowth_NewCapacity(capacity, length, n));
}

void StringBuilder::AppendV(const char* format, va_list args)
{
    if (!format) return;
    int32_t formatLength = FormatLength(format);
    int32_t first = formatLength > 16 ? formatLength : 16;
    if (capacity - length - 1 < first) Grow(first);
    text[length] = '\0';

    for (;;) {
        int32_t room = capacity - length - 1;
        va_list copy;
        // vsnprintf uses up the list it is given, and a retry needs the arguments again.
        va_copy(copy, args);
        int written = std::vsnprintf(text + length, size_t(room) + 1, format, copy);
        va_end(copy);
        if (written < 0) {
            // Here a negative count is a formatting error (not a full buffer):
            // retrying could never succeed, so nothing is appended.
            text[length] = '\0';
            return;
        }
        if (written <= room) {
            length += written;
            text[length] = '\0';
            return;
        }
        // Too small: grow by the rule for a retry and format again.
        int64_t b = int64_t(capacity) + int64_t(formatLength > 32 ? formatLength : 32) * 3 / 2;
        // With capacity 24, length 0 and a short format, b is 24 + 48 = 72, grown 36 and needed
        // 108, so the new block has 108 bytes.
        int64_t grown = capacity == 0 ? b * 3 / 2 : int64_t(capacity) * 3 / 2;
        int64_t needed = (b + length) * 3 / 2;
        if (needed > grown) grown = needed;
        if (grown > INT32_MAX) {
            // written is the full length wanted, so this aborts only when even the largest block
            // could not hold it.
            if (int64_t(length) + written + 1 > INT32_MAX) std::abort();
            grown = INT32_MAX;
        }
        MoveToCapacity(*this, int32_t(grown));
        text[length] = '\0';
    }
}

void StringBuilder::AppendF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendV(format, args);
    va_end(args);
}

void StringBuilder::Append(const char* s)
{
    if (!s) return;
    size_t len = std::strlen(s);
    if (len >= size_t(INT32_MAX)) std::abort();
    // The extra byte is for the terminator, copied along with the text.
    Grow(int32_t(len) + 1);
    std::memcpy(text + length, s, len + 1);
    length += int32_t(len);
}

void StringBuilder::Free()
{
    std::free(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}
