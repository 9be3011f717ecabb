/*
 * Reads little-endian values from the archive bytes, checking each range first and leaving the
 * output untouched on failure. CArchiveList applies the same checks to a counted table of offsets.
 * The current reader and two running totals, which limit how much a load may copy or build, live
 * in the shared archive state.
 */
#include "Archive/ArchiveReader.h"

#include <cstdint>
#include <cstring>

#include "Archive/Archive_State.h"

bool CArchiveReader::U8(size_t offset, uint8_t* out) const
{
    if (!Has(offset, 1)) return false;
    *out = m_base[offset];
    return true;
}

bool CArchiveReader::U16(size_t offset, uint16_t* out) const
{
    // The low byte comes first: bytes 34 12 (hex) give 0x1234.
    if (!Has(offset, 2)) return false;
    *out = static_cast<uint16_t>(m_base[offset] | (m_base[offset + 1] << 8));
    return true;
}

bool CArchiveReader::U32(size_t offset, uint32_t* out) const
{
    if (!Has(offset, 4)) return false;
    const uint8_t* p = m_base + offset;
    *out = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return true;
}

bool CArchiveReader::I32(size_t offset, int32_t* out) const
{
    uint32_t v;
    if (!U32(offset, &v)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool CArchiveReader::F32(size_t offset, float* out) const
{
    uint32_t v;
    if (!U32(offset, &v)) return false;
    std::memcpy(out, &v, 4);
    return true;
}

bool CArchiveReader::U64(size_t offset, uint64_t* out) const
{
    uint32_t lo, hi;
    if (!U32(offset, &lo) || !U32(offset + 4, &hi)) return false;
    *out = uint64_t(lo) | (uint64_t(hi) << 32);
    return true;
}

const char* CArchiveReader::String(size_t offset) const
{
    // Offset 0 means no string. The terminator must lie inside the archive, and the result points
    // into the archive's own bytes.
    if (offset == 0 || !Has(offset, 1)) return nullptr;
    const void* end = std::memchr(m_base + offset, 0, m_length - offset);
    return end ? reinterpret_cast<const char*>(m_base + offset) : nullptr;
}

const char* CArchiveReader::StringOrEmpty(size_t offset) const
{
    const char* s = String(offset);
    return s ? s : "";
}

CArchiveList::CArchiveList(const CArchiveReader& archive, size_t listOffset, size_t listSize)
    : m_archive(archive), m_listOffset(listOffset)
{
    if (listSize < 4 || !archive.Has(listOffset, listSize) || !archive.U32(listOffset, &m_count)) return;
    // Dividing avoids overflow in count * 4. A listSize of 20 has room for 4 offsets, so a count
    // of 5 empties the list.
    m_valid = (listSize - 4) / 4 >= m_count;
    if (!m_valid) m_count = 0;
}

bool CArchiveList::Record(uint32_t i, uint32_t* offset) const
{
    if (!m_valid || i >= m_count) return false;
    if (!m_archive.U32(m_listOffset + 4 + size_t(i) * 4, offset)) return false;
    // An offset of 0 succeeds, so callers must test for it before reading the record.
    return *offset == 0 || m_archive.Has(*offset, 4);
}

namespace {

bool Claim(size_t* total, size_t bytes, size_t limit)
{
    // Subtracting avoids overflow: with limit 100 and total 70, a claim of 40 fails (70 > 60) and
    // the total stays 70.
    if (bytes > limit || *total > limit - bytes) return false;
    *total += bytes;
    return true;
}
} // namespace

CArchiveReader& Archive_Current()
{
    return g_Archive.reading.current;
}

void Archive_SetCurrent(const uint8_t* base, size_t length)
{
    g_Archive.reading.current = CArchiveReader(base, length);
    g_Archive.reading.copied = 0;
    g_Archive.reading.built = 0;
}

bool Archive_ClaimCopy(size_t bytes)
{
    return Claim(&g_Archive.reading.copied, bytes, g_Archive.reading.current.Length());
}

bool Archive_ClaimBuilt(size_t bytes)
{
    const size_t length = g_Archive.reading.current.Length();
    // Sixteen times the archive plus 64 MiB: 10 MiB allows 224 MiB. The cap keeps the sum from
    // wrapping.
    const size_t limit = (length > SIZE_MAX / 32 ? SIZE_MAX / 2 : length * 16) + (size_t(64) << 20);
    return Claim(&g_Archive.reading.built, bytes, limit);
}
