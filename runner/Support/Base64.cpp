/*
 * Converts between bytes and Base64 text in groups of 24 bits, three bytes against four
 * characters. Both directions use the same alphabet order, kAlphabet for writing and SextetOf for
 * reading, so the two must change together.
 */
#include "Support/Base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

void Base64_Encode(const void* data, size_t length, char* output)
{
    if (!output) return;
    const auto* in = (const uint8_t*)data;
    char* out = output;
    if (!in) length = 0;
    for (size_t i = 0; i < length; i += 3) {
        size_t left = length - i;
        // Missing bytes stay zero bits: "Ma" gives 0x4D6100 and becomes "TWE=".
        uint32_t group = (uint32_t)in[i] << 16;
        if (left > 1) group |= (uint32_t)in[i + 1] << 8;
        if (left > 2) group |= in[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = left > 2 ? kAlphabet[group & 63] : '=';
    }
    *out = '\0';
}

size_t Base64_Decode(const char* text, uint8_t* output, size_t capacity, bool addTerminator)
{
    if (!text || !output || capacity == 0) return 0;
    // One byte is held back so that the terminator always fits; a capacity of 1 yields no data.
    size_t limit = capacity - 1;
    size_t written = 0;
    uint32_t group = 0;
    int have = 0;
    auto emit = [&](uint8_t b) {
        if (written < limit) output[written++] = b;
    };
    for (const char* p = text; *p; ++p) {
        int v = SextetOf(*p);
        if (v < 0) break; // "=" and every character outside the alphabet end the data
        group = group << 6 | (uint32_t)v;
        if (++have == 4) {
            emit((uint8_t)(group >> 16));
            emit((uint8_t)(group >> 8));
            emit((uint8_t)group);
            group = 0;
            have = 0;
        }
    }
    // A last group of k characters gives k - 1 bytes.
    if (have >= 2) {
        // Moves the bits to where a full group has them: "TWE" holds 0x13584, shifted by 6 gives
        // 0x4D6100, so "Ma" comes out. A single left-over character has only 6 bits and is
        // dropped.
        group <<= 6 * (4 - have);
        emit((uint8_t)(group >> 16));
        if (have == 3) emit((uint8_t)(group >> 8));
    }
    if (addTerminator && written < capacity) output[written] = 0;
    return written;
}
