// A sprite: frames of one size with an origin, a collision box and optional
// per-pixel collision masks. Archive sprites keep their frame entries (TPAG
// offsets) and packed masks in the archive image; masks are unpacked into
// one byte per pixel on the first per-pixel test.
#pragma once
#include <cstddef>
#include <cstdint>

class CArchiveReader;
class CBitmap32;
class CSkeletonSprite;
class TBitmap;
struct TexturePageItem;
struct VectorData;
struct VectorItem;
struct VectorDisplayObject;
struct VectorDrawParams;

// Inclusive integer bounds: a box one pixel wide has left == right.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One collision mask: width x height bytes, row-major, 1 solid and 0 empty.
struct CollisionMask {
    uint32_t size = 0;
    uint8_t* data = nullptr;
};

enum SpriteKind : int32_t {
    SpriteKind_Bitmap = 0,
    SpriteKind_Vector = 1,
    SpriteKind_Skeleton = 2,
};

enum SpriteBBoxMode : int32_t {
    SpriteBBox_Automatic = 0,
    SpriteBBox_Full = 1,
    SpriteBBox_Manual = 2,
};

// Mask kinds of a collision mask built from frame pixels.
enum SpriteMaskKind : int32_t {
    SpriteMask_Precise = 0,
    SpriteMask_Rectangle = 1,
    SpriteMask_Ellipse = 2,
    SpriteMask_Diamond = 3,
};

// The frame count of skeleton sprites.
constexpr int32_t Sprite_SkeletonFrameCount = 2147483647;

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Reads one SPRT record at the given archive offset. False (with the
    // sprite cleared) when a field, the frame list or the packed masks do not
    // lie inside the archive, or the kind is unknown.
    bool LoadFromArchive(const CArchiveReader& archive, size_t record);
    // Frees what the sprite owns and puts every field back to its start
    // value; packed masks, playback speed and speed type stay.
    void Clear();

    // --- Frame textures and page entries ---
    // One texture per run-time frame bitmap (archive sprites draw from
    // their texture pages and make none).
    void CreateTextures();
    void FreeTextures();
    // One owned page entry per run-time frame, covering its whole texture.
    void MakePageEntries();
    // A texture handle: the frame's page entry for archive frames, its
    // texture id for run-time frames; -1 for vector and skeleton sprites,
    // sprites without frames and frames without an entry.
    intptr_t GetFrameTexture(int32_t frame) const;
    // {left, top, right, bottom}; all zero for a frame out of range.
    IntRect GetFrameBounds(int32_t frame) const;
    // A copy of a run-time frame's pixels (caller owns), or null.
    TBitmap* GetFrameBitmap(int32_t frame) const;
    // The frame's entry (null for none or out of range).
    TexturePageItem* FrameEntry(int32_t frame) const;
    // Archive entries: present and not owned by the sprite.
    bool HasArchiveEntries() const { return m_frameEntries && !m_entriesOwned; }

    // --- Drawing (frame reduced modulo the frame count; angles in degrees) ---
    void Draw(int32_t frame, float x, float y);
    void DrawExt(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                 float alpha);
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha);
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                     float alpha);
    void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                   float regionX, float regionY, float regionWidth, float regionHeight, uint32_t colour,
                   float alpha);
    void DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);

    // --- Vector shapes ---
    // Reads a vector shape block (outside data, checked throughout). False,
    // with a console message and no vector data, for a block that does not
    // hold together; else the sprite becomes a vector sprite with its frame
    // count, size, box, radius and masks taken from the block.
    bool ReadVectorShapes(const uint8_t* block, size_t length, int32_t xOrigin, int32_t yOrigin);
    void FreeVectorData();
    // The first item with the character id, or null.
    const VectorItem* FindVectorItem(uint32_t id) const;
    const VectorData* Vector() const { return m_vector; }
    // One frame (frame -1 is the last), placed like a bitmap frame.
    void DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                    float angle, uint32_t colour, float alpha);
    void DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                         float regionX, float regionY, float regionWidth, float regionHeight, uint32_t colour,
                         float alpha);
    // One display object with the sprite matrix (4 x 4) and colours.
    void DrawVectorObject(const VectorDisplayObject& object, const float* spriteMatrix, const VectorDrawParams& base,
                          bool fringe);
    // The meshes of one shape item; other items draw nothing.
    void DrawVectorShape(const VectorItem& item, const VectorDrawParams& p);
    // draw_shape: id -1 begins a sequence, -2 ends it; other ids draw that
    // shape, with clip depths masking later shapes across calls.
    void DrawShape(int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                   float angle, uint32_t colour, uint32_t addColour, float alpha);
    // collision_shape: whether (px, py) lies in a fill of the shape.
    bool VectorShapeContains(int32_t id, float x, float y, float angle, float xscale, float yscale, float px,
                             float py) const;

    // --- Run-time frames ---
    // Frames cut from a horizontal strip of 0xAARRGGBB pixels.
    bool LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                        bool transparent, bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // Decodes an encoded image (by signature) and loads it as a strip.
    bool LoadFromData(const uint8_t* data, size_t size, int32_t frames, bool precise, bool transparent,
                      bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha, bool tryAllDecoders);
    // A ".json" name loads a skeleton (with the ".atlas" beside it) when it
    // can; anything else, or a skeleton that does not load, goes on as an image.
    bool LoadFromFile(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                      bool preload, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    bool LoadSkeletonFile(const char* name);
    // A file holding one vector shape block (save area, then bundle area).
    // False, the sprite without vector data, when it is missing or damaged.
    bool LoadVectorFile(const char* name, int32_t xOrigin, int32_t yOrigin);
    // The sprite becomes one frame made from the bitmap (its name and index
    // stay). False, with the sprite unchanged, for a bitmap that cannot be a
    // frame (empty, or too large for a texture page entry).
    bool SetFromBitmap(TBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload, int32_t xOrigin,
                       int32_t yOrigin, bool keepAlpha);
    // Appends one frame made from the bitmap, resized to the sprite's size
    // (a sprite without frames takes the bitmap's). False, changing nothing,
    // for a bitmap that cannot be a frame or a sprite whose frames live only
    // on archive texture pages.
    bool AddFrameFromBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha);
    // Appends copies of the other's frame bitmaps (each taken as it was at
    // the call), resized to this sprite's size.
    void Merge(const CSprite* other);
    void SetAlphaFromSprite(const CSprite* other);
    // Becomes a copy of a bitmap sprite; a copy of itself changes nothing.
    void CopyFrom(const CSprite* other);
    // Frame bitmaps of an archive sprite read back from its texture pages.
    bool ReadBackFrames();
    bool HasFrameBitmaps() const { return m_bitmapCount > 0 && m_bitmaps; }
    // Forgets shared archive entries (owned ones are freed).
    void DropSharedEntries() { FreeFrameEntries(); }

    // --- Collision box and radius ---
    void ComputeBoundingRadius();
    void ComputeBoundingBox();
    // Modes outside 0..2 and an unchanged mode do nothing.
    void SetBBoxMode(int32_t mode);
    // Manual mode only; the box is taken as given.
    void SetManualBBox(const IntRect& box);
    void SetPrecise(bool precise);

    // --- Masks ---
    // Unpacks the archive masks once; nothing when masks are ready or none
    // are packed.
    void UnpackMasks(int32_t frame = 0);
    void FreeMasks();
    // Drops masks that no longer match the frames; building masks from frame
    // pixels needs run-time frames, which archive sprites do not have.
    void BuildAlphaMasks();
    // sprite_collision_mask: masks of the given kind from the frames, the
    // box by the given mode (the stored mode stays).
    void BuildCollisionMask(bool separate, int32_t bboxMode, const IntRect& rect, int32_t kind,
                            uint32_t tolerance);
    // Masks from run-length data: byte b gives (b & 127) + 1 pixels of value
    // b >> 7. Runs past width x height are clipped.
    void SetMasksFromRuns(const uint8_t* const* runs, const int32_t* runCounts, int32_t count);
    // The mask used for a frame (frame modulo the mask count, wrapped), or
    // null when the masks are not ready.
    const CollisionMask* MaskForFrame(int32_t frame) const;

    // --- Per-pixel tests (positions in room pixels, angles in degrees) ---
    bool CollidePoint(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                      float angle, int32_t px, int32_t py);
    bool CollideRectangle(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, const IntRect& rect);
    bool CollideEllipse(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                        float angle, const IntRect& rect);
    // End points with x1 <= x2, already clipped to the box by the caller.
    bool CollideLine(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                     float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool CollideSprite(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                       float angle, CSprite* other, int32_t otherFrame, const IntRect& otherBox, int32_t otherX,
                       int32_t otherY, float otherXScale, float otherYScale, float otherAngle);

    // --- Fields ---
    int32_t m_bboxMode = SpriteBBox_Automatic;
    int32_t m_bboxLeft = 0, m_bboxTop = 0, m_bboxRight = 0, m_bboxBottom = 0;
    int32_t m_frameCount = 0;
    int32_t m_width = 1, m_height = 1;
    int32_t m_xOrigin = 0, m_yOrigin = 0;
    int32_t m_boundingRadius = 0;
    bool m_precise = true;
    bool m_masksReady = false;
    bool m_transparent = true;
    bool m_smooth = false;
    bool m_preload = true;
    bool m_oneMaskPerFrame = true;
    bool m_entriesOwned = false;
    int32_t m_ownedEntryCount = 0;

    int32_t m_maskCount = 0;
    CollisionMask* m_masks = nullptr;

    // Frame entries: pointers into the archive's TPAG data (not owned), or
    // entries made for run-time frames (owned); null for a frame without
    // one; the array is null when the sprite has none.
    TexturePageItem** m_frameEntries = nullptr;
    int32_t m_frameEntryCount = 0;

    // Run-time frames: one bitmap and one texture id (-1: none) per frame.
    int32_t m_bitmapCount = 0;
    CBitmap32** m_bitmaps = nullptr;
    int32_t m_textureCount = 0;
    int32_t* m_textureIds = nullptr;

    const char* m_name = nullptr;  // the sprite table's copy
    int32_t m_index = 0;

    // Masks as the SPRT record stores them (inside the archive image).
    int32_t m_packedMaskCount = 0;
    const uint8_t* m_packedMasks = nullptr;

    float m_playbackSpeed = 30.0f;
    int32_t m_speedType = 0;
    int32_t m_kind = SpriteKind_Bitmap;
    bool m_vectorFromArchive = false;
    VectorData* m_vector = nullptr;  // owned; null without vector data
    CSkeletonSprite* m_skeleton = nullptr;  // owned; skeleton sprites only

private:
    bool ReadRecord(const CArchiveReader& a, size_t record);
    bool ReadBitmapData(const CArchiveReader& a, size_t at, uint32_t frameCount);
    bool ReadVectorData(const CArchiveReader& a, size_t at);
    bool ReadSkeletonData(const CArchiveReader& a, size_t at);
    bool ReadFrameEntries(const CArchiveReader& a, size_t at, uint32_t count);
    void FreeFrameEntries();
    void FreeBitmaps();
    // Cuts a strip image (already made opaque or kept with its alpha) into
    // frames of equal width.
    void LoadStrip(const CBitmap32* image, bool transparent, bool smooth, int32_t frames);
    // Textures, entries, box and masks of new frames.
    void FinishFrames();
    bool CullExt(float x, float y, float xscale, float yscale) const;
    bool CullPlain(float x, float y) const;
    int32_t PickFrame(int32_t frame) const;
    void ReportDrawFailure() const;
};

// The frame drawn for a frame argument: frame modulo count, wrapped; -1 when
// the sprite has no frames.
int32_t Sprite_WrapFrame(int32_t frame, int32_t count);
