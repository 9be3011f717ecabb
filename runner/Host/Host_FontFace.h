// Font files opened through the font rasteriser: a face over a block of file
// bytes, its Unicode character map, glyph metrics, kerning and rendered
// glyph bitmaps. Values in 26.6 fixed point are returned as they come; every
// call that can fail returns the rasteriser's error code (0 = success).
#pragma once
#include <cstddef>
#include <cstdint>

// Starts the process-wide rasteriser once; later calls return the first
// call's result.
int Host_FontLibrary_Init();

struct HostFontSizeMetrics {
    long ascender = 0, height = 0, maxAdvance = 0;  // 26.6
};

struct HostGlyphMetrics {
    long width = 0, height = 0, bearingX = 0, bearingY = 0, advance = 0;  // 26.6
};

enum HostPixelMode : int {
    HostPixel_None = 0,
    HostPixel_Mono = 1,   // 1 bit per pixel, most significant bit first
    HostPixel_Gray2 = 2,  // 2 bits per pixel
    HostPixel_Gray4 = 3,  // 4 bits per pixel
    HostPixel_Gray = 4,   // 1 byte per pixel
    HostPixel_Lcd = 5,
    HostPixel_LcdV = 6,
    HostPixel_Other = 7,
};

// The bitmap of the glyph last rendered; valid until the next load or render.
struct HostGlyphBitmap {
    int rows = 0, width = 0, pitch = 0;  // pitch may be negative (rows bottom up)
    int mode = HostPixel_None;
    const uint8_t* buffer = nullptr;     // first byte of the top row
};

class CHostFontFace {
public:
    // A face over data (which must outlive the face); null with *error set
    // when the rasteriser refuses it or is not started.
    static CHostFontFace* Open(const uint8_t* data, size_t size, int* error);
    ~CHostFontFace();
    CHostFontFace(const CHostFontFace&) = delete;
    CHostFontFace& operator=(const CHostFontFace&) = delete;

    int SetCharSize(long height26_6, unsigned dpi);
    int SelectUnicodeCharmap();
    // Character map walk: the first character and its glyph index (0: none),
    // then the next after a character.
    uint32_t FirstChar(uint32_t* glyphIndex) const;
    uint32_t NextChar(uint32_t character, uint32_t* glyphIndex) const;
    uint32_t CharIndex(uint32_t character) const;
    int LoadGlyph(uint32_t glyphIndex, HostGlyphMetrics* metrics);
    bool HasKerning() const;
    // Kerning x between two glyph indices (26.6); the error code.
    int Kerning(uint32_t left, uint32_t right, long* x) const;
    // Renders the glyph last loaded (mono: 1 bit per pixel).
    int Render(bool antialias, HostGlyphBitmap* bitmap);
    HostFontSizeMetrics SizeMetrics() const;

private:
    CHostFontFace() = default;
    void* m_face = nullptr;
};
