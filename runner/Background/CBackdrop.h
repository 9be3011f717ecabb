// A background: one image, either a rectangle of a texture page named by an
// archive record, or pixels made while the game runs (then it owns a bitmap,
// a texture and a page entry covering that texture).
#pragma once
#include <cstddef>
#include <cstdint>

class CArchiveReader;
class CBitmap32;
class TBitmap;
struct TexturePageItem;

class CBackdrop {
public:
    CBackdrop() = default;
    ~CBackdrop();
    CBackdrop(const CBackdrop&) = delete;
    CBackdrop& operator=(const CBackdrop&) = delete;

    // Frees what the background owns; every field goes back to empty.
    void Clear();
    // Reads one BGND record at the given archive offset. False (cleared)
    // when the record, its page entry or its tile block does not lie inside
    // the archive.
    bool LoadFromArchive(const CArchiveReader& archive, size_t record, bool newerFormat);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool IsTransparent() const { return m_transparent; }
    bool IsSmooth() const { return m_smooth; }
    bool IsPreload() const { return m_preload; }
    // The page entry's address when there is one, else the own texture id.
    intptr_t GetTexture() const;
    const CBitmap32* Bitmap() const { return m_bitmap; }
    const TexturePageItem* PageEntry() const { return m_entry; }
    bool OwnsPageEntry() const { return m_ownsEntry; }

    // Angles in degrees; colours are engine colours, alpha 0..1.
    void Draw(float x, float y);
    void DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // Nothing for a size or background size of 0 or less.
    void DrawStretched(float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                     float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool tileX, bool tileY, float areaLeft,
                   float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha);

    // Takes the image (0xAARRGGBB rows). Sizes above the device's largest
    // texture are clamped and the image replaced by opaque blue.
    void CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool transparent, bool smooth,
                          bool preload, bool keepAlpha);
    // A grabbed image (screen or surface); null leaves the background empty.
    void CreateFromBitmap(TBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // Sizes below 1 leave the background empty; sizes above the device's
    // largest texture are clamped as CreateFromPixels does.
    void CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
    void CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                        bool preload);
    void SetAlphaFrom(const CBackdrop* other);
    // Becomes a copy of the other; a copy of itself changes nothing.
    void Assign(const CBackdrop* other);
    // Reads a page-only background back into a bitmap of its own; false when
    // it already has one or the page cannot be read.
    bool CopyPageToBitmap();
    // Decodes a file of the save area, else of the bundle area; false when
    // nothing was read or decoded.
    bool LoadFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // Data that no decoder takes prints a console line unless report is
    // off (downloads print their own).
    bool LoadFromData(const char* name, const uint8_t* data, size_t size, bool transparent, bool smooth,
                      bool preload, bool keepAlpha, bool report = true);

    void RebuildTexture();
    void MakePageEntry();
    void FreeTexture();

    // Tile-set words of version-2 records (kept for the tile code).
    int32_t m_tileWidth = 0, m_tileHeight = 0;
    int32_t m_tileWords[3] = {0, 0, 0};
    int32_t m_framesPerTile = 0, m_tileCount = 0;
    int64_t m_frameTime = 0;
    const uint8_t* m_tileData = nullptr;

private:
    void FreePageEntry();
    void TakeBitmap(CBitmap32* bitmap);

    int32_t m_width = 0, m_height = 0;
    bool m_transparent = false, m_smooth = false, m_preload = false;
    int32_t m_textureId = -1;
    CBitmap32* m_bitmap = nullptr;
    TexturePageItem* m_entry = nullptr;
    bool m_ownsEntry = false;
};
