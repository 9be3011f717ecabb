// The one reader of archive bytes. The archive comes from a file anyone can
// hand the runner, so every offset, count and length read from it goes
// through here: reads outside the image fail instead of touching memory
// beyond it, and callers turn a failed read into a load error.
#pragma once
#include <cstddef>
#include <cstdint>

class CArchiveReader {
public:
    CArchiveReader() = default;
    CArchiveReader(const uint8_t* base, size_t length) : m_base(base), m_length(length) {}

    const uint8_t* Base() const { return m_base; }
    size_t Length() const { return m_length; }

    // True when [offset, offset + size) lies inside the image.
    bool Has(size_t offset, size_t size) const
    {
        return m_base && offset <= m_length && size <= m_length - offset;
    }
    // The bytes at offset when size of them lie inside the image, else null.
    const uint8_t* At(size_t offset, size_t size) const { return Has(offset, size) ? m_base + offset : nullptr; }

    bool U8(size_t offset, uint8_t* out) const;
    bool U16(size_t offset, uint16_t* out) const;
    bool U32(size_t offset, uint32_t* out) const;
    bool I32(size_t offset, int32_t* out) const;
    bool F32(size_t offset, float* out) const;
    bool U64(size_t offset, uint64_t* out) const;
    // Word k of a block that starts at offset.
    bool Word(size_t offset, size_t k, uint32_t* out) const { return U32(offset + k * 4, out); }

    // The text whose first character is at offset: null unless a terminating
    // zero lies inside the image. Offset 0 means "no string" and gives null.
    const char* String(size_t offset) const;
    // As String, but "" for offset 0 or a bad offset.
    const char* StringOrEmpty(size_t offset) const;

    // Offset of a pointer inside the image (the caller's position), so
    // readers handed a pointer into the image can go back to offsets.
    size_t OffsetOf(const uint8_t* p) const { return static_cast<size_t>(p - m_base); }
    bool Contains(const uint8_t* p) const { return m_base && p >= m_base && p <= m_base + m_length; }

private:
    const uint8_t* m_base = nullptr;
    size_t m_length = 0;
};

// A resource list: u32 count, then count u32 record offsets (0 is a hole).
// Valid() is false when the count's offsets run past the list's own bytes.
class CArchiveList {
public:
    CArchiveList(const CArchiveReader& archive, size_t listOffset, size_t listSize);
    bool Valid() const { return m_valid; }
    uint32_t Count() const { return m_count; }
    // The record offset of entry i (0: hole); false for an offset that does
    // not lie inside the archive.
    bool Record(uint32_t i, uint32_t* offset) const;

private:
    const CArchiveReader& m_archive;
    size_t m_listOffset;
    uint32_t m_count = 0;
    bool m_valid = false;
};

// The archive being loaded (image and length), for readers that are handed
// chunk data. Setting it starts a new load: nothing is claimed yet.
CArchiveReader& Archive_Current();
void Archive_SetCurrent(const uint8_t* base, size_t length);

// What a load may build from the archive, so that its memory and time stay
// bounded by the archive's size however its records point into it. Every
// record that copies count items out of the archive claims their bytes:
// the records of an intact archive never share bytes, so all the claims of one
// load together never exceed the archive's length, and a claim past it
// (many entries naming one large record) fails and the record is damaged.
bool Archive_ClaimCopy(size_t bytes);
// Tables that a record makes larger than its bytes (a smooth path's curve
// points) claim here: all of them together may take 16 times the archive's
// length and 64 MiB more.
bool Archive_ClaimBuilt(size_t bytes);
