// Base64 and digests of buffer ranges.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Buffer/IBuffer.h"
#include "Platform/MemoryManager.h"
#include "Support/Base64.h"
#include "Support/Digest_Md5.h"
#include "Support/Digest_Sha1.h"

namespace {

// The old value is released before the new string goes in, so result must hold a valid value on
// entry.
void SetText(RValue* result, const char* text)
{
    RValue_Release(result);
    RValue_InitString(result, text);
    result->flags = 0;
}

// Feeds the range to the digest: a wrap buffer wraps round its end, other
// kinds are cut at the end.
template <typename Update>
bool HashRange(const uint8_t* data, int bufferSize, bool wraps, int offset, int size, Update update)
{
    // On false the digest methods return before they set a text, so an empty buffer leaves the
    // caller's result untouched. A size of 0 on a buffer with data still answers true and gives
    // the digest of no bytes.
    if (bufferSize <= 0) return false;
    int64_t length = size < 0 ? bufferSize : size;
    if (wraps) {
        // The size may exceed the buffer: 10 bytes from offset 6 of an 8-byte buffer feed bytes 6
        // to 7, then 0 to 7.
        int64_t p = offset % bufferSize;
        if (p < 0) p += bufferSize;
        while (length > 0) {
            const int64_t piece = std::min<int64_t>(length, bufferSize - p);
            update(data + p, size_t(piece));
            length -= piece;
            p = 0;
        }
    } else {
        const int64_t start = std::clamp<int64_t>(offset, 0, bufferSize - 1);
        length = std::min<int64_t>(length, bufferSize - start);
        if (length > 0) update(data + start, size_t(length));
    }
    return true;
}

} // namespace

void IBuffer::Base64Encode(RValue* result, int offset, int size)
{
    if (!result) return;
    int length = 0;
    uint8_t* copy = CopyRangeOut(offset, size, &length);
    // Four characters for every three bytes begun, plus the closing zero: 5 bytes need 4 * 2 + 1 =
    // 9.
    std::string text(size_t(4 * ((int64_t(length) + 2) / 3) + 1), '\0');
    Base64_Encode(copy, size_t(length), text.data());
    MemoryManager_Free(copy);
    SetText(result, text.c_str());
}

bool IBuffer::Base64Decode(const char* text, int destinationOffset, int size)
{
    if (!text) return false;
    const size_t n = std::strlen(text);
    // Room for the decoded bytes with some to spare: 8 characters decode to at most 6 bytes and
    // get 3 * 8 / 4 + 4 = 10.
    const size_t blockLength = 3 * n / 4 + 4;
    // CopyIn takes its length as an int, so a larger block is never made.
    if (blockLength > size_t(INT32_MAX)) return true;
    uint8_t* block = static_cast<uint8_t*>(MM_Alloc(blockLength, true));
    Base64_Decode(text, block, blockLength, false);
    CopyIn(block, int(blockLength), 0, size, destinationOffset);
    MemoryManager_Free(block);
    return true;
}

void IBuffer::Md5(RValue* result, int offset, int size)
{
    if (!result) return;
    Md5Context context;
    Digest_Md5Init(&context);
    if (!HashRange(m_data, m_size, m_kind == BUFFER_WRAP, offset, size,
                   [&](const uint8_t* p, size_t n) { Digest_Md5Update(&context, p, n); }))
        return;
    Digest_Md5Final(&context);
    char text[33];
    // The size of 3 counts the closing zero, which the next pair overwrites; 32 digits and the
    // last zero fill text exactly.
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
    SetText(result, text);
}

void IBuffer::Sha1(RValue* result, int offset, int size)
{
    if (!result) return;
    Sha1Context context;
    Digest_Sha1Init(&context);
    if (!HashRange(m_data, m_size, m_kind == BUFFER_WRAP, offset, size,
                   [&](const uint8_t* p, size_t n) { Digest_Sha1Update(&context, p, n); }))
        return;
    Digest_Sha1Final(&context);
    char text[41];
    // Each 32-bit state word becomes 8 digits, highest first, with leading zeros kept so that the
    // text is always 40 long.
    for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", unsigned(context.state[i]));
    SetText(result, text);
}
