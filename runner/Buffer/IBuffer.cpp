/*
 * Holds a block of bytes with one position and moves typed values or raw bytes through it. Read
 * and Write align the position first and use the value conversions; Peek and Poke take an offset
 * and leave the position alone; ReadBytes and WriteBytes do not align. At the end of the block a
 * write makes a grow buffer larger, goes on at 0 in a wrap buffer, and is refused or cut short in
 * the other kinds. m_block is the pointer to free, m_data the aligned start inside it, and Resize
 * replaces both.
 */
#include "Buffer/IBuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "Buffer/Buffer_ValueConvert.h"
#include "Platform/MemoryManager.h"

namespace {

// Rounds up to a power of two, which AlignUp's mask depends on: 0 gives 1, 5 gives 8 and 5000
// gives 1024.
int AlignmentFor(int requested)
{
    int a = 1;
    while (a < requested && a < 1024) a <<= 1;
    return a;
}

// Address 0x1003 with alignment 8 becomes 0x100A after the addition, and the mask brings it to
// 0x1008.
uint8_t* AlignUp(uint8_t* p, int alignment)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    v = (v + uintptr_t(alignment) - 1) & ~(uintptr_t(alignment) - 1);
    return reinterpret_cast<uint8_t*>(v);
}

// The C++ remainder takes the sign of a, so -3 % 8 is -3; adding m gives 5.
int64_t Mod(int64_t a, int64_t m)
{
    int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// A zero-filled block of size bytes plus the alignment slack, or null when
// the block cannot be made: sizes are 32-bit, so the whole block must fit in
// one. Computed wide so that a size near INT_MAX cannot wrap.
uint8_t* AllocBlock(int64_t size, int alignment, int* blockSize)
{
    // AlignUp moves the start by at most alignment - 1 bytes, so the slack keeps size bytes
    // available behind it.
    const int64_t total = size + alignment;
    if (size < 0 || total > INT_MAX) return nullptr;
    *blockSize = int(total);
    return static_cast<uint8_t*>(MM_Alloc(size_t(total), true));
}

} // namespace

// The largest size AllocBlock accepts: with alignment 8 that is 2147483639.
int64_t IBuffer_MaxSize(int alignment)
{
    return int64_t(INT_MAX) - alignment;
}

// Strings, texts and unknown codes give 0. F16 has a width here although BufferValue_Encode
// refuses it, so it can be stepped over but not written.
int Buffer_SizeOfType(int type)
{
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8:
    case BUFFER_BOOL: return 1;
    case BUFFER_U16:
    case BUFFER_S16:
    case BUFFER_F16: return 2;
    case BUFFER_U32:
    case BUFFER_S32:
    case BUFFER_F32: return 4;
    case BUFFER_F64:
    case BUFFER_U64: return 8;
    default: return 0;
    }
}

IBuffer::IBuffer(int size, uint32_t kind, int alignment)
{
    RValue_SetUndefined(&m_scratch);
    m_kind = kind;
    m_alignment = AlignmentFor(alignment);
    m_block = AllocBlock(std::max(size, 0), m_alignment, &m_blockSize);
    if (!m_block) {
        // The block was refused: an empty buffer rather than one whose size
        // promises bytes that are not there.
        m_blockSize = 0;
        return;
    }
    m_size = std::max(size, 0);
    m_data = AlignUp(m_block, m_alignment);
    // The zeros count as used data from the start.
    m_usedSize = m_size;
}

IBuffer::IBuffer(void* data, int size, uint32_t kind, int alignment, bool ownsBlock)
{
    RValue_SetUndefined(&m_scratch);
    m_size = data ? std::max(size, 0) : 0;
    m_kind = kind;
    m_alignment = AlignmentFor(alignment);
    m_block = static_cast<uint8_t*>(data);
    m_blockSize = m_size;
    // The given block is used where it lies, without AlignUp, so the alignment governs positions
    // in the stream and not the address.
    m_data = m_block;
    m_usedSize = m_size;
    m_ownsBlock = ownsBlock;
}

IBuffer::IBuffer()
{
    RValue_SetUndefined(&m_scratch);
}

IBuffer::~IBuffer()
{
    ReleaseScratch();
    // m_data may lie further on than the start of the allocation, so it must not be the one freed.
    if (m_ownsBlock && m_block) MemoryManager_Free(m_block);
}

void IBuffer::ReleaseScratch()
{
    RValue_Release(&m_scratch);
    RValue_SetUndefined(&m_scratch);
}

// Only ever raises the mark, and never past m_size.
void IBuffer::RaiseUsedSize(int64_t end)
{
    if (end > m_usedSize) m_usedSize = int(std::min<int64_t>(end, m_size));
}

// Alignment is relative to the whole stream: a wrap buffer carries the
// phase of its earlier wraps.
void IBuffer::AlignPosition()
{
    // With alignment 8 and size 10, position 9 rounds up to 16, which is one wrap and position 6,
    // and the phase becomes 10 % 8 = 2. Position plus phase is then 8, still a multiple of the
    // alignment.
    const int64_t a = m_alignment;
    int64_t p = ((int64_t(m_position) + m_wrapPhase + a - 1) / a) * a - m_wrapPhase;
    if (m_kind == BUFFER_WRAP && m_size > 0 && p >= m_size) {
        int64_t wraps = p / m_size;
        p -= wraps * m_size;
        m_wrapPhase = int(Mod(m_wrapPhase + wraps * m_size, a));
    }
    m_position = int(std::min<int64_t>(p, INT_MAX));
}

// Answers 0 when written, -1 when there is nothing to write (no value, no text, or a type without
// bytes) and -2 when there is no room. The position stays aligned even if the write is then
// refused.
int IBuffer::Write(int type, const RValue* value)
{
    if (!value) return -1;
    AlignPosition();
    // A wrap buffer only needs some size, since AlignPosition has brought its position back
    // inside. A grow buffer may start at or past its end.
    if (m_kind == BUFFER_WRAP ? m_size <= 0 : (m_position >= m_size && m_kind != BUFFER_GROW)) return -2;

    uint8_t fixed[8];
    std::string text;
    const uint8_t* bytes = fixed;
    int64_t length;
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        if (!BufferValue_ToText(value, &text)) return -1;
        bytes = reinterpret_cast<const uint8_t*>(text.c_str());
        // "abc" takes 4 bytes as a string, with its zero, and 3 as a text.
        length = int64_t(text.size()) + (type == BUFFER_STRING ? 1 : 0);
    } else {
        length = BufferValue_Encode(type, value, fixed);
        if (length == 0) return -1;
    }

    const int64_t end = int64_t(m_position) + length;
    if (end > m_size) {
        if (m_kind == BUFFER_GROW) {
            // Doubling stops at the largest block a buffer can have; a write
            // that cannot fit even then, or whose block is refused, has no room.
            const int64_t maxSize = IBuffer_MaxSize(m_alignment);
            if (end > maxSize) return -2;
            // A 16-byte buffer that must reach 22 goes to 32. An empty one cannot be doubled and
            // takes exactly the end.
            int64_t newSize = m_size;
            while (newSize < end) newSize = newSize > 0 ? newSize * 2 : end;
            // Resize moves the data, so m_data must not be held in a local across this call.
            if (Resize(int(std::min(newSize, maxSize))) < 0) return -2;
        } else if (m_kind != BUFFER_WRAP) {
            return -2;
        }
    }

    if (m_kind == BUFFER_WRAP) {
        // Goes byte by byte because a value may straddle the end: with size 10, four bytes from
        // position 8 land at 8, 9, 0 and 1.
        for (int64_t i = 0; i < length; ++i) {
            m_data[m_position++] = bytes[i];
            if (m_position >= m_size) {
                m_position = 0;
                m_wrapPhase = int((int64_t(m_wrapPhase) + m_size) % m_alignment);
            }
        }
    } else {
        std::memcpy(m_data + m_position, bytes, size_t(length));
        m_position += int(length);
    }
    RaiseUsedSize(m_position);
    return 0;
}

// When no data is left the result is the number -3 and the answer -1, so a caller that must tell
// this from a stored -3 has to test the answer.
int IBuffer::Read(int type, RValue* result)
{
    if (!result) return -1;
    RValue_SetReal(result, 0.0);
    AlignPosition();
    if (m_position >= m_size) {
        RValue_SetReal(result, -3.0);
        return -1;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        // Stays inside the data that holds something: a missing terminator
        // ends the text at the used size.
        const int start = m_position;
        int end = start;
        while (end < m_usedSize && m_data[end] != 0) ++end;
        std::string text;
        if (end > start) text.assign(reinterpret_cast<const char*>(m_data + start), size_t(end - start));
        RValue_InitString(result, text.c_str());
        result->flags = 0;
        // Steps over the zero. Without one the position ends past the used size, which is how
        // CSaveReader::String notices a text that was cut off.
        m_position = std::max(end, start) + 1;
        return 0;
    }
    const int n = std::min(Buffer_SizeOfType(type), 8);
    uint8_t bytes[8] = {0};
    if (m_kind != BUFFER_WRAP && int64_t(m_position) + n > m_size) {
        RValue_SetReal(result, -3.0);
        return -1;
    }
    if (m_kind == BUFFER_WRAP) {
        for (int i = 0; i < n; ++i) {
            bytes[i] = m_data[m_position++];
            if (m_position >= m_size) {
                m_position = 0;
                m_wrapPhase = int((int64_t(m_wrapPhase) + m_size) % m_alignment);
            }
        }
    } else {
        std::memcpy(bytes, m_data + m_position, size_t(n));
        m_position += n;
    }
    // The two bytes are already passed, so the position moves although the answer is -1 and the
    // result stays 0.
    if (type == BUFFER_F16) return -1;
    return BufferValue_Decode(type, bytes, result) ? 0 : -1;
}

// Answers the new position. An unknown base changes nothing and answers the present one.
int IBuffer::Seek(int base, int offset)
{
    switch (base) {
    case BUFFER_SEEK_START:
        // May lie past the end: a read there is refused, a grow buffer is enlarged by the next
        // write, and a wrap buffer is folded back by AlignPosition.
        m_position = std::max(offset, 0);
        m_wrapPhase = 0;
        break;
    case BUFFER_SEEK_END:
        // The offset counts backwards from the end: with size 10, 3 gives position 7 and 20 gives
        // 0.
        m_position = m_size - std::min(std::max(offset, 0), m_size);
        m_wrapPhase = 0;
        break;
    case BUFFER_SEEK_RELATIVE: {
        int64_t p = int64_t(m_position) + offset;
        if (m_kind == BUFFER_WRAP) {
            if (m_size <= 0) {
                p = 0;
            } else {
                // Each wrap forward adds the size to the phase, each wrap
                // backward takes it off again.
                int64_t wraps = p >= 0 ? p / m_size : -((-p + m_size - 1) / m_size);
                // The division above rounds away from zero for negative positions: with size 10, p
                // = -1 is -1 wraps and lands on 9, and p = -10 lands on 0.
                p -= wraps * m_size;
                m_wrapPhase = int(Mod(m_wrapPhase + wraps * Mod(m_size, m_alignment), m_alignment));
            }
        } else {
            p = std::max<int64_t>(p, 0);
        }
        m_position = int(std::min<int64_t>(p, INT_MAX));
        break;
    }
    default: break;
    }
    return m_position;
}

void IBuffer::Peek(int offset, int type, RValue* result)
{
    if (!result) return;
    result->kind = VALUE_REAL;
    const int n = std::min(Buffer_SizeOfType(type), 8);
    if (offset < 0) return;
    uint8_t bytes[8] = {0};
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return;
        // Offset 23 in a buffer of 10 starts at 3.
        int64_t p = offset % m_size;
        for (int i = 0; i < n; ++i) {
            bytes[i] = m_data[p];
            if (++p >= m_size) p = 0;
        }
    } else {
        // Compared in 64 bits, with the length taken from the size, so an offset near INT_MAX
        // cannot overflow. If the value is longer than the buffer, the right side is negative and
        // no offset passes.
        if (int64_t(offset) > int64_t(m_size) - n) return;
        std::memcpy(bytes, m_data + offset, size_t(n));
    }
    if (n == 0 || type == BUFFER_F16) {
        result->val = 0.0;
        return;
    }
    BufferValue_Decode(type, bytes, result);
}

// Never enlarges the buffer, not even a grow buffer: outside a wrap buffer, a value that does not
// fit whole is dropped.
void IBuffer::Poke(int offset, int type, const RValue* value)
{
    if (!value || offset < 0) return;
    uint8_t fixed[8];
    std::string text;
    const uint8_t* bytes = fixed;
    int64_t length;
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        if (!BufferValue_ToText(value, &text)) return;
        bytes = reinterpret_cast<const uint8_t*>(text.c_str());
        length = int64_t(text.size()) + (type == BUFFER_STRING ? 1 : 0);
    } else {
        length = BufferValue_Encode(type, value, fixed);
        if (length == 0) return;
    }
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return;
        int64_t p = offset % m_size;
        for (int64_t i = 0; i < length; ++i) {
            m_data[p] = bytes[i];
            if (++p >= m_size) p = 0;
        }
    } else {
        if (int64_t(offset) > int64_t(m_size) - length) return;
        std::memcpy(m_data + offset, bytes, size_t(length));
    }
    RaiseUsedSize(int64_t(offset) + length);
}

namespace {

void NoAudioRelease(IBuffer*, bool) {}

constinit BufferAudioReleaseHook s_audioRelease = NoAudioRelease;

} // namespace

void Buffer_SetAudioReleaseHook(BufferAudioReleaseHook hook)
{
    // Null puts the empty function back, so the call in Buffer_ReleaseAudio needs no null test.
    s_audioRelease = hook ? hook : NoAudioRelease;
}

// The hook runs only for a buffer with audio uses. Buffer_Delete passes true for deleting; Resize
// passes false, as the buffer lives on with another block.
void Buffer_ReleaseAudio(IBuffer* buffer, bool deleting)
{
    if (buffer && buffer->m_audioUseCount > 0) s_audioRelease(buffer, deleting);
}

// Builds the new block completely before letting go of the old one. Answers the used size, or -1
// on refusal, so callers test for a negative answer: 0 is a success.
int IBuffer::Resize(int newSize)
{
    int blockSize = 0;
    uint8_t* block = AllocBlock(newSize, m_alignment, &blockSize);
    // A size that cannot be made leaves the buffer as it was.
    if (!block) return -1;
    uint8_t* data = AlignUp(block, m_alignment);
    // Must come before the old block is freed, while m_data still points into it.
    Buffer_ReleaseAudio(this, false);
    const int keep = std::min(m_size, newSize);
    if (keep > 0 && m_data) std::memcpy(data, m_data, size_t(keep));
    if (m_ownsBlock && m_block) MemoryManager_Free(m_block);
    m_block = block;
    m_blockSize = blockSize;
    m_data = data;
    m_size = newSize;
    // A buffer made over a borrowed block owns its memory from here on; the borrowed block is left
    // to its owner.
    m_ownsBlock = true;
    // Shrinking from 100 to 10 with the position at 50 restarts at 0 rather than at the new end.
    if (m_position >= newSize) {
        m_position = 0;
        m_wrapPhase = 0;
    }
    m_usedSize = std::min(std::max(m_position, m_usedSize), newSize);
    return m_usedSize;
}

// Answers the number of bytes stored, not elements. The product is taken in 64 bits, so a large
// element size and count are refused instead of wrapping.
int IBuffer::WriteBytes(const void* data, int elementSize, int count)
{
    const int64_t requested = int64_t(elementSize) * count;
    if (!data || requested <= 0 || requested > INT_MAX) return 0;
    int64_t length = requested;
    const uint8_t* src = static_cast<const uint8_t*>(data);
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return 0;
        // Seek can leave the position beyond the size, so it is folded back before it is used as
        // an index.
        int64_t p = Mod(m_position, m_size);
        for (int64_t i = 0; i < length; ++i) {
            m_data[p] = src[i];
            if (++p >= m_size) p = 0;
        }
        m_position = int(p);
        RaiseUsedSize(p);
        return int(length);
    }
    if (m_position < 0) m_position = 0;
    if (m_kind == BUFFER_GROW) {
        const int64_t end = int64_t(m_position) + length;
        // Grows to exactly the end, without the doubling Write does. If the block is refused,
        // nothing is written and the position stays.
        if (end > m_size && (end > INT_MAX || Resize(int(end)) < 0)) return 0;
    } else {
        if (m_size <= 0 || m_position >= m_size) return 0;
        // Stores what fits: with size 10 and position 7, a request for 5 bytes stores 3.
        length = std::min<int64_t>(length, m_size - m_position);
    }
    std::memcpy(m_data + m_position, src, size_t(length));
    m_position += int(length);
    RaiseUsedSize(m_position);
    return int(length);
}

int IBuffer::ReadBytes(void* data, int elementSize, int count)
{
    const int64_t requested = int64_t(elementSize) * count;
    if (!data || requested <= 0 || requested > INT_MAX) return 0;
    int64_t length = requested;
    uint8_t* dst = static_cast<uint8_t*>(data);
    if (m_kind == BUFFER_WRAP) {
        if (m_size <= 0) return 0;
        int64_t p = Mod(m_position, m_size);
        // A request longer than the buffer goes round again and repeats its bytes.
        for (int64_t i = 0; i < length; ++i) {
            dst[i] = m_data[p];
            if (++p >= m_size) p = 0;
        }
        m_position = int(p);
        return int(length);
    }
    if (m_position < 0) m_position = 0;
    if (m_position >= m_size) return 0;
    // Cut at m_size, not at the used size.
    length = std::min<int64_t>(length, m_size - m_position);
    std::memcpy(dst, m_data + m_position, size_t(length));
    m_position += int(length);
    return int(length);
}
