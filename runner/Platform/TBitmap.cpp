/*
 * Keeps an image as one block, a BMP header followed by its pixels, and converts BMP files into
 * that shape. A block comes from Lock, CopyFrom, AttachBlock or LoadFromStream; for the last
 * three, TakeHeader derives size, format, pitch and pixel pointer from the header and frees a
 * block whose pixels would not fit. The bitmap owns its block, and m_pixels points into it, so
 * both are replaced together.
 */
#include "Platform/TBitmap.h"

#include <cstring>

#include "Platform/MemoryManager.h"
#include "Platform/MemoryStream.h"

namespace {

const char* const kSource = "Files/Platform/TBitmap";

// Built byte by byte, so the value is little-endian, as BMP stores it, on any machine and at any
// alignment.
uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutWord(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

int BitsOfFormat(int format)
{
    static const int bits[] = {32, 1, 4, 8, 15, 16, 24, 32};
    // A format out of range counts as 32 bits, matching the default of TBitmap_Pitch.
    return format >= 1 && format <= 7 ? bits[format] : 32;
}

} // namespace

int TBitmap_FormatOfBits(int bits)
{
    switch (bits) {
    case 1: return 1;
    case 4: return 2;
    case 8: return 3;
    case 15: return 4;
    case 16: return 5;
    case 24: return 6;
    default: return 7;
    }
}

int TBitmap_Pitch(int format, int width)
{
    switch (format) {
    case 1: return width / 8;
    case 2: return width / 2;
    case 3: return width;
    case 4:
    case 5: return width * 2;
    case 6: return width * 3;
    default: return width * 4;
    }
}

uint8_t* TBitmap_MakeBlock(int width, int height, int bits, size_t* size)
{
    const int format = TBitmap_FormatOfBits(bits);
    // Tested before TBitmap_Pitch is called, so that width * 4 stays within an int.
    if (width < 0 || height < 0 || width > 0x7FFFFFFF / 4) return nullptr;
    const uint64_t pixelBytes = uint64_t(TBitmap_Pitch(format, width)) * uint64_t(height);
    if (pixelBytes > 0x7FFFFFFFu - TBitmap_HeaderBytes) return nullptr;
    *size = size_t(pixelBytes) + TBitmap_HeaderBytes;
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc(*size, kSource, 0, true));
    // The stored file size counts the absent "BM": 2 x 3 pixels of 32 bits take 52 + 24 = 76
    // bytes, and 78 is written.
    PutWord(block, uint32_t(*size + 2));
    // No 2 is added here: an offset of exactly 52 is how TakeHeader knows a runner block.
    PutWord(block + 8, uint32_t(TBitmap_HeaderBytes));
    PutWord(block + 12, 40);
    PutWord(block + 16, uint32_t(width));
    PutWord(block + 20, uint32_t(height));
    block[24] = 1;
    block[26] = uint8_t(bits);
    return block;
}

TBitmap* TBitmap_Create()
{
    return new TBitmap;
}

TBitmap::~TBitmap()
{
    MemoryManager_Free(m_block);
}

void TBitmap::SetWidth(int width)
{
    m_width = width;
    m_pitch = TBitmap_Pitch(m_format, m_width);
    ++m_changes;
}

void TBitmap::SetHeight(int height)
{
    m_height = height;
    m_pitch = TBitmap_Pitch(m_format, m_width);
    ++m_changes;
}

void TBitmap::SetFormat(int format)
{
    m_format = format;
    m_pitch = TBitmap_Pitch(m_format, m_width);
    ++m_changes;
}

// Size and format shape the block only when there is none yet, so set them before the first Lock.
// The row is not checked and must lie in the image. On a null return the two outputs are left
// untouched.
uint8_t* TBitmap::Lock(int row, uint8_t** rowPointer, int* pitch)
{
    if (!m_block) {
        size_t size = 0;
        m_block = TBitmap_MakeBlock(m_width, m_height, BitsOfFormat(m_format), &size);
        if (!m_block) return nullptr;
        m_blockSize = size;
        m_pixels = m_block + TBitmap_HeaderBytes;
    }
    if (rowPointer) *rowPointer = m_pixels + ptrdiff_t(row) * m_pitch;
    if (pitch) *pitch = m_pitch;
    return m_pixels;
}

bool TBitmap::TakeHeader()
{
    if (m_blockSize < TBitmap_HeaderBytes) {
        FreePixels();
        return false;
    }
    const uint32_t offset = Word(m_block + 8);
    const int32_t width = int32_t(Word(m_block + 16)), height = int32_t(Word(m_block + 20));
    const int bits = m_block[26] | m_block[27] << 8;
    // Our own blocks put the pixels at +52; a BMP file's offset counts the
    // two "BM" bytes the block lacks, and is never below 54.
    const uint64_t at = offset == TBitmap_HeaderBytes ? offset : uint64_t(offset) - 2;
    const int format = TBitmap_FormatOfBits(bits);
    // The offset test also catches values below 2, for which the subtraction above wraps. The sum
    // is taken in 64 bits, so a huge height cannot wrap it.
    if (width < 0 || height < 0 || offset < TBitmap_HeaderBytes || width > 0x7FFFFFFF / 4 ||
        at + uint64_t(TBitmap_Pitch(format, width)) * uint64_t(height) > m_blockSize) {
        FreePixels();
        return false;
    }
    m_width = width, m_height = height, m_format = format;
    m_pitch = TBitmap_Pitch(format, width);
    m_pixels = m_block + at;
    return true;
}

void TBitmap::CopyFrom(IBitmap* other)
{
    FreePixels();
    if (!other) return;
    m_width = other->GetWidth();
    m_height = other->GetHeight();
    auto* source = dynamic_cast<TBitmap*>(other);
    // Another kind of IBitmap, or one without pixels, passes on only its width and height.
    if (source && source->m_block) {
        m_block = static_cast<uint8_t*>(MemoryManager_Alloc(source->m_blockSize, kSource, 0, false));
        std::memcpy(m_block, source->m_block, source->m_blockSize);
        m_blockSize = source->m_blockSize;
        TakeHeader();
    }
    // FreePixels has counted once already, so one copy moves the count by more than one; compare
    // counts only for being different.
    ++m_changes;
}

// Size and format stay, so a later Lock makes a new block of the same shape.
void TBitmap::FreePixels()
{
    MemoryManager_Free(m_block);
    m_block = nullptr;
    m_pixels = nullptr;
    m_blockSize = 0;
    ++m_changes;
}

void TBitmap::AttachBlock(uint8_t* block, size_t size)
{
    FreePixels();
    m_block = block;
    m_blockSize = size;
    if (!TakeHeader()) return;
    // The pixels are used as 32-bit whatever depth the header states, so the fit is tested again
    // at four bytes a pixel.
    m_format = 7;
    m_pitch = m_width * 4;
    if (uint64_t(m_pixels - m_block) + uint64_t(m_pitch) * uint64_t(m_height) > m_blockSize) FreePixels();
}

void TBitmap::LoadFromStream(MemoryStream* stream)
{
    FreePixels();
    if (!stream || stream->GetPosition() >= stream->GetSize()) return;
    uint8_t magic[2] = {};
    if (stream->Read(magic, 2) != 2 || magic[0] != 'B' || magic[1] != 'M') return;
    const int64_t rest = int64_t(stream->GetSize()) - stream->GetPosition();
    // The height is read from the block before TakeHeader tests its size, so a whole header must
    // be there.
    if (rest < int64_t(TBitmap_HeaderBytes)) return;
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc(size_t(rest), kSource, 0, false));
    stream->Read(block, rest);
    m_block = block;
    m_blockSize = size_t(rest);
    const int32_t storedHeight = int32_t(Word(block + 20));
    // The row order is remembered here because the sign is gone from the header once TakeHeader
    // reads it.
    const bool bottomUp = storedHeight > 0;
    if (storedHeight < 0) PutWord(block + 20, uint32_t(-storedHeight));
    if (!TakeHeader()) return;
    // Files keep rows bottom first (a negative height means top first).
    if (bottomUp && m_height > 1) {
        uint8_t* tmp = static_cast<uint8_t*>(MemoryManager_Alloc(size_t(m_pitch) + 1, kSource, 0, false));
        // A height of 5 swaps rows 0 and 4, then 1 and 3; row 2 stays in place.
        for (int y = 0; y < m_height / 2; ++y) {
            uint8_t* a = m_pixels + ptrdiff_t(y) * m_pitch;
            uint8_t* b = m_pixels + ptrdiff_t(m_height - 1 - y) * m_pitch;
            std::memcpy(tmp, a, size_t(m_pitch));
            std::memcpy(a, b, size_t(m_pitch));
            std::memcpy(b, tmp, size_t(m_pitch));
        }
        MemoryManager_Free(tmp);
    }
    if (m_format != 3) return;
    // An 8-bit image becomes 32-bit through its palette (after the info header).
    const size_t paletteAt = 12 + Word(block + 12);
    const size_t pixelsAt = size_t(m_pixels - m_block);
    size_t size = 0;
    uint8_t* out = TBitmap_MakeBlock(m_width, m_height, 32, &size);
    if (!out) {
        FreePixels();
        return;
    }
    for (int64_t i = 0; i < int64_t(m_width) * m_height; ++i) {
        const size_t entry = paletteAt + size_t(m_pixels[i]) * 4;
        uint32_t c = 0xFF000000u;
        // An index past the palette stays opaque black. With 16 colours after a 40-byte info
        // header, the palette is at 52 and the pixels at 116; index 16 gives entry 116, and 119 >
        // 116.
        if (entry + 3 <= pixelsAt) c |= Word(block + entry) & 0xFFFFFF;
        PutWord(out + TBitmap_HeaderBytes + size_t(i) * 4, c);
    }
    // Frees the old block with its palette and indices, so it must follow the loop.
    AttachBlock(out, size);
}
