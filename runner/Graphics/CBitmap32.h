// The working image of run-time sprites and backgrounds: width × height
// 0xAARRGGBB pixels with what those resources need (sub-images, resizing,
// transparency from a colour or another image, edge softening, opaque
// bounds, gradients).
#pragma once
#include <cstddef>
#include <cstdint>

class IBitmap;
class TBitmap;

struct CBitmap32Bounds {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct CBitmap32PixelBlock {
    size_t bytes = 0;
    uint32_t* pixels = nullptr;
};

class CBitmap32 {
public:
    // Sizes below 1 become 1; every pixel the engine colour 0x00BBGGRR made opaque.
    CBitmap32(int width, int height, uint32_t colour);
    CBitmap32(const CBitmap32& other);
    // Valid only when the rectangle lies inside a valid other.
    CBitmap32(const CBitmap32& other, int x, int y, int width, int height);
    // A 24- or 32-bit bitmap taken opaque (alpha 255); other formats are invalid.
    CBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth);
    // keepAlpha: a 32-bit bitmap's alpha is kept; else CreateFromBitmap.
    CBitmap32(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha);
    // Gradient of kind 0 to 5 from c1 to c2 (engine colours).
    CBitmap32(int width, int height, uint32_t colour1, uint32_t colour2, int kind);
    virtual ~CBitmap32();
    CBitmap32& operator=(const CBitmap32&) = delete;

    // Any format: one the constructors cannot take is first converted.
    static CBitmap32* CreateFromBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);

    void Assign(const CBitmap32& other);
    bool IsValid() const { return m_valid; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CBitmap32PixelBlock GetPixelBlock() const { return {m_bytes, m_pixels}; }
    uint32_t Pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    void SetPixel(int x, int y, uint32_t argb) { m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = argb; }

    // Nearest neighbour; nothing when invalid, unchanged or a side below 1.
    void Resize(int width, int height);
    void SetAlphaFromBitmap(const CBitmap32* other);
    // Caller owns the result.
    CBitmap32Bounds* GetOpaqueBounds() const;
    TBitmap* ToTBitmap() const;
    void RemoveBackground();
    void BleedColours();
    void SmoothEdges();

private:
    CBitmap32() = default;
    void Allocate(int width, int height);
    void FromBitmap(IBitmap* bitmap, bool keepAlpha);
    void ApplyFlags(bool removeBackground, bool smooth);

    bool m_valid = false;
    int m_width = 0, m_height = 0;
    size_t m_bytes = 0;
    uint32_t* m_pixels = nullptr;
};
