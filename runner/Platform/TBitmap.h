// Images in memory in the shape of a BMP file: they carry pixels between the
// image decoders, surface read-back, the PNG writer and the sprite and
// background code. The block is a BMP file image without its leading "BM":
// +0 file size, +4 reserved, +8 offset of the pixels from the file start,
// +12 a 40-byte info header, then the pixels. Blocks the runner makes itself
// are 52 bytes of header with the pixels at +52.
#pragma once
#include <cstddef>
#include <cstdint>

class MemoryStream;

class IBitmap {
public:
    virtual ~IBitmap() = default;
    // Reads a BMP file; anything else leaves the bitmap empty.
    virtual void LoadFromStream(MemoryStream* stream) = 0;
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() = 0;
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() = 0;
    virtual void SetFormat(int format) = 0;
    virtual int GetFormat() = 0;
    // The address of a row (allocating the pixels when there are none) and
    // the pitch; returns the pixel pointer.
    virtual uint8_t* Lock(int row, uint8_t** rowPointer, int* pitch) = 0;
    virtual void Unlock(uint8_t* pixels) = 0;
    virtual void CopyFrom(IBitmap* other) = 0;
    virtual void FreePixels() = 0;
    virtual int GetFlag() = 0;
    // Takes ownership of a ready 32-bit block (memory manager).
    virtual void AttachBlock(uint8_t* block, size_t size) = 0;
};

// Format codes by bits per pixel: 1 → 1, 4 → 2, 8 → 3, 15 → 4, 16 → 5, 24 → 6, other → 7 (32).
int TBitmap_FormatOfBits(int bits);
// Bytes per row of a format (rows are not padded).
int TBitmap_Pitch(int format, int width);
constexpr size_t TBitmap_HeaderBytes = 52;
// A new runner block of width × height pixels of the given bits, header
// filled, pixels zero. Null when the size does not fit.
uint8_t* TBitmap_MakeBlock(int width, int height, int bits, size_t* size);

class TBitmap final : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    void LoadFromStream(MemoryStream* stream) override;
    void SetWidth(int width) override;
    int GetWidth() override { return m_width; }
    void SetHeight(int height) override;
    int GetHeight() override { return m_height; }
    void SetFormat(int format) override;
    int GetFormat() override { return m_format; }
    uint8_t* Lock(int row, uint8_t** rowPointer, int* pitch) override;
    void Unlock(uint8_t*) override {}
    void CopyFrom(IBitmap* other) override;
    void FreePixels() override;
    int GetFlag() override { return m_flag; }
    void AttachBlock(uint8_t* block, size_t size) override;

    const uint8_t* Block() const { return m_block; }
    size_t BlockSize() const { return m_blockSize; }
    int ChangeCount() const { return m_changes; }

private:
    // Reads size and format from the block's header and places the pixel
    // pointer; false (block freed) when the header does not describe pixels
    // that lie inside the block.
    bool TakeHeader();

    uint8_t* m_block = nullptr;
    int m_flag = 0;
    size_t m_blockSize = 0;
    uint8_t* m_pixels = nullptr;
    int m_width = 0, m_height = 0, m_format = 7, m_pitch = 0;
    int m_changes = -1;
};

TBitmap* TBitmap_Create();
