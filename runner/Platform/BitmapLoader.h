// Hands a decoded image to the sprite and background loaders as a list of
// TBitmap images (always one here).
#pragma once
#include <cstddef>
#include <cstdint>

class IBitmap;

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool GetFlag() = 0;
    virtual int GetCount() = 0;
    // A new TBitmap owned by the caller; null past the count.
    virtual IBitmap* GetBitmap(int index) = 0;
};

class BitmapLoader final : public IBitmapLoader {
public:
    BitmapLoader(uint8_t* block, size_t size) : m_block(block), m_size(size) {}
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool GetFlag() override { return false; }
    int GetCount() override { return m_count; }
    IBitmap* GetBitmap(int index) override;

private:
    uint8_t* m_block;
    size_t m_size;
    int m_count = 1;
};

// A loader holding a copy of width × height 32-bit pixels; null when the size does not fit.
BitmapLoader* BitmapLoader_Create(const uint32_t* pixels, int width, int height);
