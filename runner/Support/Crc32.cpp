#include "Support/Crc32.h"

#include <cstring>

namespace {
uint32_t s_table[256];
bool s_built = false;
} // namespace

void Crc32_Init()
{
    if (s_built) return;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        s_table[i] = c;
    }
    s_built = true;
}

uint32_t Crc32_Update(const void* data, size_t length, uint32_t running)
{
    Crc32_Init();
    const auto* p = (const uint8_t*)data;
    if (!p) return running;
    for (size_t i = 0; i < length; ++i) running = (running >> 8) ^ s_table[(running ^ p[i]) & 0xFF];
    return running;
}

uint32_t Crc32_Bytes(const void* data, size_t length)
{
    return Crc32_Update(data, length, 0xFFFFFFFFu);
}

uint32_t Crc32_String(const char* text)
{
    if (!text) return 0xFFFFFFFFu;
    return Crc32_Bytes(text, std::strlen(text));
}
