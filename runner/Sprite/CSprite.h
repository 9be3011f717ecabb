// A sprite: frames of one size with an origin, a collision box and optional
// per-pixel collision masks. Archive sprites keep their frame entries (TPAG
// offsets) and packed masks in the archive image; masks are unpacked into
// one byte per pixel on the first per-pixel test.
#pragma once
#include <cstddef>
#include <cstdint>

class CArchiveReader;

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

    // Frame entries as the record stores them: archive offsets of TPAG
    // entries, 0 for a frame without one; null when the sprite has none.
    uint32_t* m_frameEntries = nullptr;
    int32_t m_frameEntryCount = 0;

    const char* m_name = nullptr;  // the sprite table's copy
    int32_t m_index = 0;

    // Masks as the SPRT record stores them (inside the archive image).
    int32_t m_packedMaskCount = 0;
    const uint8_t* m_packedMasks = nullptr;

    float m_playbackSpeed = 30.0f;
    int32_t m_speedType = 0;
    int32_t m_kind = SpriteKind_Bitmap;
    bool m_vectorFromArchive = false;

private:
    bool ReadRecord(const CArchiveReader& a, size_t record);
    bool ReadBitmapData(const CArchiveReader& a, size_t at, uint32_t frameCount);
    bool ReadVectorData(const CArchiveReader& a, size_t at);
    bool ReadSkeletonData(const CArchiveReader& a, size_t at);
    bool ReadFrameEntries(const CArchiveReader& a, size_t at, uint32_t count);
    void FreeFrameEntries();
};
