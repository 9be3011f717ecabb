/*
 * Copies byte ranges into, out of and between buffers, and fills ranges with a repeated value.
 * Copy and CopyIn work out from the buffer's kind and size whether the destination may grow and
 * whether it wraps, then leave the work to Buffer_CopyFromMemory. That function settles both
 * offsets, resizes if it may, and hands a valid range to CopyPieces, which moves the bytes and
 * raises the used size. Memory_CopyWrapped follows the same path for plain blocks, where nothing
 * can grow.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Buffer/Buffer_ValueConvert.h"
#include "Buffer/IBuffer.h"
#include "Platform/MemoryManager.h"

namespace {

// Keeps the result in 0 to m - 1 for negative offsets too, where % alone answers a negative
// number: Mod(-3, 10) gets r = -3 and answers 7. m must be above 0, so callers rule out empty
// blocks first.
int64_t Mod(int64_t a, int64_t m)
{
    int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// Copies len bytes in pieces, each cut at the destination's end (when it
// wraps) and at the source's end; both offsets wrap to 0 there. Answers the
// destination offset after the last piece.
int64_t CopyPieces(uint8_t* dst, int64_t dstLen, int64_t dstOff, bool dstWraps, const uint8_t* src,
                   int64_t srcLen, int64_t srcOff, bool srcWraps, int64_t len, IBuffer* raise)
{
    // The callers have already cut the range or enlarged the destination, so one move is enough
    // here. A length of 0 leaves the used size alone.
    if (!dstWraps && !srcWraps) {
        if (len > 0) std::memmove(dst + dstOff, src + srcOff, size_t(len));
        if (raise && len > 0) raise->RaiseUsedSize(dstOff + len);
        return dstOff + std::max<int64_t>(len, 0);
    }
    while (len > 0) {
        // With a wrapping destination of 8 bytes, offset 6 and 5 bytes to copy from the start of a
        // 10-byte source, the first piece is 2 bytes at 6, the second 3 bytes at 0, and the answer
        // is 3.
        int64_t piece = std::min(len, srcLen - srcOff);
        if (dstWraps) piece = std::min(piece, dstLen - dstOff);
        std::memmove(dst + dstOff, src + srcOff, size_t(piece));
        // Raised piece by piece, because the final offset may be small after a wrap although bytes
        // were written up to the end of the block.
        if (raise) raise->RaiseUsedSize(dstOff + piece);
        dstOff += piece;
        srcOff += piece;
        len -= piece;
        if (dstWraps && dstOff >= dstLen) dstOff = 0;
        if (srcOff >= srcLen) srcOff = 0;
    }
    return dstOff;
}

// Brings the source range into the block: a wrapping source stops wrapping
// when the range fits; a plain one is clamped and cut.
void SourceRange(int64_t srcLen, int64_t* srcOff, int64_t* len, bool* srcWraps)
{
    if (*srcWraps) {
        *srcOff = Mod(*srcOff, srcLen);
        // A range that does not fit keeps its full length and reads the source round again: 6
        // bytes from offset 3 of a 4-byte source are bytes 3, 0, 1, 2, 3, 0.
        if (*srcOff + *len <= srcLen) *srcWraps = false;
    } else {
        *srcOff = std::clamp<int64_t>(*srcOff, 0, srcLen - 1);
        *len = std::min(*len, srcLen - *srcOff);
    }
}

} // namespace

int Buffer_CopyFromMemory(IBuffer* buffer, const void* source, int sourceLength, int sourceOffset,
                          int size, int destinationOffset, bool mayResize, bool destinationWraps,
                          bool sourceWraps)
{
    // SourceRange divides by the source length and clamps to its last byte, so it needs at least
    // one byte.
    if (!buffer || !source || sourceLength <= 0) return -1;
    int64_t len = size < 0 ? sourceLength : size;
    int64_t srcOff = sourceOffset;
    SourceRange(sourceLength, &srcOff, &len, &sourceWraps);

    int64_t dstOff = destinationOffset;
    if (!mayResize) {
        const int64_t dstSize = buffer->Size();
        if (dstSize <= 0) return -1;
        // The length is not cut for a wrapping destination; a range longer than the block goes
        // round and overwrites its own first bytes.
        if (destinationWraps) {
            dstOff = Mod(dstOff, dstSize);
        } else {
            dstOff = std::max<int64_t>(dstOff, 0);
            if (dstOff >= dstSize) return -1;
            len = std::min(len, dstSize - dstOff);
        }
    } else {
        dstOff = std::max<int64_t>(dstOff, 0);
        // The end is summed in 64 bits and compared with INT_MAX before it is narrowed for Resize.
        // When the resize is refused, the copy stops before a byte has moved.
        if (dstOff + len > buffer->Size()) {
            if (dstOff + len > INT_MAX || buffer->Resize(int(dstOff + len)) < 0) return -1;
        }
    }
    // Data pointer and size are fetched only now, since the resize above may have moved the block.
    int64_t end = CopyPieces(buffer->GetData(), buffer->Size(), dstOff, destinationWraps,
                             static_cast<const uint8_t*>(source), sourceLength, srcOff, sourceWraps,
                             len, buffer);
    return int(end);
}

int Memory_CopyWrapped(void* destination, int destinationLength, const void* source,
                       int sourceLength, int sourceOffset, int size, int destinationOffset,
                       bool destinationWraps, bool sourceWraps)
{
    if (!destination || !source || sourceLength <= 0 || destinationLength <= 0) return -1;
    int64_t len = size < 0 ? sourceLength : size;
    int64_t srcOff = sourceOffset;
    SourceRange(sourceLength, &srcOff, &len, &sourceWraps);
    int64_t dstOff = destinationOffset;
    if (destinationWraps) {
        dstOff = Mod(dstOff, destinationLength);
    } else {
        dstOff = std::max<int64_t>(dstOff, 0);
        if (dstOff >= destinationLength) return -1;
        len = std::min<int64_t>(len, destinationLength - dstOff);
    }
    return int(CopyPieces(static_cast<uint8_t*>(destination), destinationLength, dstOff,
                          destinationWraps, static_cast<const uint8_t*>(source), sourceLength, srcOff,
                          sourceWraps, len, nullptr));
}

void IBuffer::Copy(int sourceOffset, int size, IBuffer* destination, int destinationOffset)
{
    if (!destination) return;
    // An empty destination of any kind may take its size from the copy; one that already has a
    // size is enlarged only when it is a grow buffer.
    const bool mayResize = destination->m_kind == BUFFER_GROW || destination->m_size == 0;
    const uint8_t* source = m_data;
    std::vector<uint8_t> snapshot;
    // The snapshot also keeps a wrapping copy onto itself right: later pieces read the original
    // bytes, not those an earlier piece has just written.
    if (destination == this) {
        // A resize of this buffer would free the block being read.
        snapshot.assign(m_data, m_data + m_size);
        source = snapshot.data();
    }
    Buffer_CopyFromMemory(destination, source, m_size, sourceOffset, size, destinationOffset,
                          mayResize, destination->m_kind == BUFFER_WRAP, m_kind == BUFFER_WRAP);
}

bool IBuffer::CopyIn(const void* source, int sourceLength, int sourceOffset, int size,
                     int destinationOffset)
{
    // The source never wraps here, so a size past its end is cut: 5 bytes from offset 8 of a
    // 10-byte source copy 2.
    Buffer_CopyFromMemory(this, source, sourceLength, sourceOffset, size, destinationOffset,
                          m_kind == BUFFER_GROW || m_size == 0, m_kind == BUFFER_WRAP, false);
    return true;
}

uint8_t* IBuffer::CopyRangeOut(int offset, int size, int* length)
{
    *length = 0;
    if (m_size <= 0 || !m_data) return nullptr;
    // An offset past the end is pulled back to the last byte instead of giving an empty range:
    // offset 50 in a 10-byte buffer copies byte 9.
    const int64_t off = std::clamp(offset, 0, m_size - 1);
    int64_t n = size < 0 ? m_size : size;
    n = std::min<int64_t>(n, m_size - off);
    if (n <= 0) return nullptr;
    uint8_t* copy = static_cast<uint8_t*>(Code_Alloc(size_t(n)));
    std::memcpy(copy, m_data + off, size_t(n));
    *length = int(n);
    return copy;
}

// Repeats the encoded value over the range, starting each copy at a position that is a multiple of
// the alignment and zeroing the bytes between. With alignment 4, a 2-byte value and 10 bytes from
// offset 0, the value lands at 0, 4 and 8, and bytes 2, 3, 6 and 7 become 0.
void IBuffer::Fill(int offset, int size, int type, const RValue* value)
{
    if (m_size <= 0 || !value) return;
    uint8_t fixed[8];
    std::string text;
    const uint8_t* bytes = fixed;
    int64_t vlen;
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        if (!BufferValue_ToText(value, &text)) return;
        // The pointer refers to the storage of text, which therefore must stay unchanged until the
        // loop has ended.
        bytes = reinterpret_cast<const uint8_t*>(text.c_str());
        vlen = int64_t(text.size()) + (type == BUFFER_STRING ? 1 : 0);
    } else {
        // An encoded length of 0 means there is nothing to repeat for this type, and the buffer
        // stays as it was.
        vlen = BufferValue_Encode(type, value, fixed, true);
        if (vlen == 0) return;
    }

    int64_t n = size < 0 ? m_size : size;
    int64_t off = offset;
    const bool wrap = m_kind == BUFFER_WRAP;
    if (wrap) {
        off = Mod(off, m_size);
    } else {
        if (off < 0 || off >= m_size) return;
        n = std::min<int64_t>(n, m_size - off);
    }
    auto at = [&](int64_t i) { return wrap ? (off + i) % m_size : off + i; };
    auto put = [&](int64_t i, uint8_t b) {
        int64_t p = at(i);
        m_data[p] = b;
        RaiseUsedSize(p + 1);
    };

    const int64_t align = m_alignment;
    int64_t i = 0;
    while (i < n) {
        bool wrote = false;
        if (at(i) % align == 0) {
            if (vlen > n - i) {
                // The value no longer fits: the rest of the range is a gap.
                while (i < n) put(i++, 0);
                break;
            }
            for (int64_t k = 0; k < vlen; ++k) put(i + k, bytes[k]);
            i += vlen;
            wrote = vlen > 0;
        }
        int64_t gap = (align - at(i) % align) % align;
        // An empty text writes nothing at an aligned position and needs no gap there, so i would
        // stand still and the loop would never end. A full alignment step of zeros moves it on.
        if (gap == 0 && !wrote) gap = align;
        gap = std::min(gap, n - i);
        for (int64_t k = 0; k < gap; ++k) put(i + k, 0);
        i += gap;
    }
}
