#include "Platform/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "Platform/ByteScramble.h"
#include "Platform/MemoryManager.h"

namespace {
// Streams stay below 2 GB; a write that would carry one past this is refused
// rather than wrapping the 32-bit size.
constexpr int64_t kMaxStreamSize = 0x7FFFFFFF;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void StoreLE(uint8_t* p, uint64_t v, int width)
{
    for (int i = 0; i < width; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

uint64_t LoadLE(const uint8_t* p, int width)
{
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= (uint64_t)p[i] << (8 * i);
    return v;
}
} // namespace

MemoryStream::MemoryStream(int64_t initialSize)
{
    if (initialSize > 0 && initialSize <= kMaxStreamSize) {
        m_buffer = (uint8_t*)MM_Alloc((size_t)initialSize, true);
        if (m_buffer) m_size = initialSize;
    }
}

MemoryStream::~MemoryStream()
{
    FreeOwnedBuffer();
    m_size = 0;
}

void MemoryStream::FreeOwnedBuffer()
{
    if (!m_notOwned && m_buffer) MemoryManager_Free(m_buffer);
    m_buffer = nullptr;
}

// A view that must change (grow, or be written as owned data) first becomes
// an owned copy, so the stream never reallocates or frees memory it does not
// own.
void MemoryStream::TakeOwnership()
{
    if (!m_notOwned) return;
    uint8_t* copy = nullptr;
    if (m_buffer && m_size > 0) {
        copy = (uint8_t*)MM_Alloc((size_t)m_size, true);
        std::memcpy(copy, m_buffer, (size_t)m_size);
    }
    m_buffer = copy;
    if (!copy) m_size = 0;
    m_notOwned = false;
}

void MemoryStream::Attach(void* data, int64_t size)
{
    if (data != m_buffer) FreeOwnedBuffer();
    m_buffer = (uint8_t*)data;
    m_size = data ? std::max<int64_t>(size, 0) : 0;
    m_position = 0;
}

int64_t MemoryStream::Seek(int64_t offset, int origin)
{
    switch (origin) {
    case 0: m_position = offset; break;
    case 1: m_position += offset; break;
    case 2: m_position = m_size + offset; break;
    default: break;
    }
    return m_position;
}

// Makes room for `needed` bytes at the position: twice the old size, or the
// exact fit when that is larger. False when that would pass 2 GB.
bool MemoryStream::EnsureRoom(int64_t needed)
{
    if (m_position < 0 || needed < 0) return false;
    if (m_size - m_position >= needed) return true;
    int64_t fit = m_position + needed;
    if (fit > kMaxStreamSize) return false;
    int64_t newSize = std::min(std::max(m_size * 2, fit), kMaxStreamSize);
    if (m_notOwned) {
        auto* grown = (uint8_t*)MM_Alloc((size_t)newSize, true);
        if (m_buffer && m_size > 0) std::memcpy(grown, m_buffer, (size_t)m_size);
        m_buffer = grown;
        m_notOwned = false;
    } else {
        m_buffer = (uint8_t*)MM_Realloc(m_buffer, (size_t)newSize);
    }
    m_size = (int64_t)(uint32_t)newSize;
    return true;
}

int64_t MemoryStream::Read(void* destination, int64_t n)
{
    if (!destination || !m_buffer || m_position < 0) return 0;
    int64_t count = std::min(n, m_size - m_position);
    if (count <= 0) return 0;
    std::memcpy(destination, m_buffer + m_position, (size_t)count);
    m_position += count;
    return count;
}

int64_t MemoryStream::Write(const void* source, int64_t n)
{
    if (n <= 0 || n >= 0x80000000LL || !source) return 0;
    if (!EnsureRoom(n)) return 0;
    std::memcpy(m_buffer + m_position, source, (size_t)n);
    m_position += n;
    return n;
}

int32_t MemoryStream::ReadInt32()
{
    if (!m_buffer || m_position < 0 || m_size - m_position < 4) return 0;
    auto v = (uint32_t)LoadLE(m_buffer + m_position, 4);
    m_position += 4;
    return (int32_t)v;
}

int64_t MemoryStream::ReadInt64()
{
    if (!m_buffer || m_position < 0 || m_size - m_position < 8) return 0;
    uint64_t v = LoadLE(m_buffer + m_position, 8);
    m_position += 8;
    return (int64_t)v;
}

double MemoryStream::ReadDouble()
{
    if (!m_buffer || m_position < 0 || m_size - m_position < 8) return 0.0;
    uint64_t bits = LoadLE(m_buffer + m_position, 8);
    m_position += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void MemoryStream::WriteInt32(int32_t value)
{
    if (!EnsureRoom(4)) return;
    StoreLE(m_buffer + m_position, (uint32_t)value, 4);
    m_position += 4;
}

void MemoryStream::WriteInt64(int64_t value)
{
    if (!EnsureRoom(8)) return;
    StoreLE(m_buffer + m_position, (uint64_t)value, 8);
    m_position += 8;
}

void MemoryStream::WriteDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (!EnsureRoom(8)) return;
    StoreLE(m_buffer + m_position, bits, 8);
    m_position += 8;
}

void MemoryStream::WriteString(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    WriteInt32((int32_t)(uint32_t)length);
    Write(text, (int64_t)length);
}

char* MemoryStream::ReadString()
{
    if (!m_buffer || m_position < 0 || m_size - m_position < 4) return nullptr;
    int64_t length = (uint32_t)ReadInt32();
    if (length == 0) return nullptr;
    // A length beyond the stream's end reads only what is there; the block is
    // sized for that, not for the stated length.
    length = std::min(length, std::max<int64_t>(m_size - m_position, 0));
    auto* text = (char*)MM_Alloc((size_t)length + 1, true);
    Read(text, length);
    return text;
}

char* MemoryStream::ToHex() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    if (m_position <= 0 || !m_buffer) return nullptr;
    // Bytes past the size are not there to render.
    int64_t count = std::min(m_position, m_size);
    if (count <= 0) return nullptr;
    auto* text = (char*)MM_Alloc((size_t)count * 2 + 1, true);
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[m_buffer[i] >> 4];
        text[2 * i + 1] = kDigits[m_buffer[i] & 0x0F];
    }
    return text;
}

void MemoryStream::FromHex(const char* text)
{
    if (!text || !*text) return;
    size_t length = std::strlen(text);
    int64_t pairs = 0;
    for (size_t i = 0; i < length; i += 2) {
        if (HexDigitValue(text[i]) >= 0 && HexDigitValue(text[i + 1]) >= 0) ++pairs;
    }
    if (m_notOwned) {
        m_buffer = nullptr;
        m_notOwned = false;
    }
    if (pairs > 0) m_buffer = (uint8_t*)MM_Realloc(m_buffer, (size_t)pairs);
    m_size = pairs;
    m_position = 0;
    // Stray characters shorten the count but not the decoding, which takes
    // the first pairs of the text in order; a stray digit counts as 0.
    for (int64_t k = 0; k < pairs; ++k) {
        int hi = std::max(HexDigitValue(text[2 * k]), 0);
        int lo = std::max(HexDigitValue(text[2 * k + 1]), 0);
        m_buffer[k] = (uint8_t)(hi << 4 | lo);
    }
}

void MemoryStream::CopyFrom(MemoryStream* source, int64_t n, bool viewFlag)
{
    if (!source || source == this) return;
    int64_t left = source->m_buffer && source->m_position >= 0
                       ? std::max<int64_t>(source->m_size - source->m_position, 0)
                       : 0;
    if (n != 0 && viewFlag) {
        // The view never reaches past the source's data.
        int64_t count = std::clamp<int64_t>(n, 0, left);
        FreeOwnedBuffer();
        m_notOwned = true;
        m_buffer = count > 0 ? source->m_buffer + source->m_position : nullptr;
        m_size = count;
        m_position = count;
        source->m_position += count;
        return;
    }
    // Copied data is owned: a view held so far becomes an owned copy first.
    TakeOwnership();
    if (n != 0) {
        int64_t count = std::clamp<int64_t>(n, 0, left);
        if (count > 0) Write(source->m_buffer + source->m_position, count);
        source->m_position += count;
    } else {
        if (source->m_buffer && source->m_size > 0) Write(source->m_buffer, source->m_size);
        source->m_position = source->m_size;
    }
}

void MemoryStream::Unscramble(uint32_t seed, int64_t start, int64_t count)
{
    if (!m_buffer || m_size <= 0) return;
    uint8_t inverse[256];
    ByteScramble_BuildInverse(seed, inverse);
    int64_t first = std::clamp<int64_t>(start, 0, m_size);
    int64_t end = (count <= 0 || count >= m_size - first) ? m_size : first + count;
    for (int64_t i = first; i < end; ++i) m_buffer[i] = inverse[m_buffer[i]];
}
