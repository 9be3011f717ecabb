/*
 * Sets up, empties and measures a sprite. Constructor and destructor both go through Clear, which
 * releases what the sprite owns and then restores starting values. The release steps here null
 * their pointers and zero their counts, so a second pass finds nothing to free. The bounding
 * radius comes from size and origin alone.
 */
#include "Sprite/CSprite.h"

#include <cmath>
#include <cstdint>

#include "Animation/SkeletonSprite.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/TexturePageItem.h"
#include "Platform/MemoryManager.h"

CSprite::CSprite()
{
    // The member initialisers have already made the pointers null, so nothing is freed here.
    Clear();
}

CSprite::~CSprite()
{
    Clear();
}

void CSprite::FreeFrameEntries()
{
    // Only entries made for run-time frames are unregistered and deleted; for archive entries just
    // the pointer array goes.
    if (m_entriesOwned && m_frameEntries) {
        for (int32_t i = 0; i < m_ownedEntryCount; ++i) {
            TexturePageItem_UnregisterRuntime(m_frameEntries[i]);
            delete m_frameEntries[i];
        }
    }
    if (m_frameEntries) MemoryManager_Free(m_frameEntries);
    m_frameEntries = nullptr;
    m_frameEntryCount = 0;
    m_entriesOwned = false;
    m_ownedEntryCount = 0;
}

void CSprite::FreeBitmaps()
{
    for (int32_t i = 0; i < m_bitmapCount; ++i)
        if (m_bitmaps) delete m_bitmaps[i];
    if (m_bitmaps) MemoryManager_Free(m_bitmaps);
    m_bitmaps = nullptr;
    m_bitmapCount = 0;
}

void CSprite::Clear()
{
    FreeVectorData();
    delete m_skeleton;
    m_skeleton = nullptr;
    FreeFrameEntries();
    FreeBitmaps();
    FreeTextures();
    if (m_textureIds) MemoryManager_Free(m_textureIds);
    m_textureIds = nullptr;
    m_textureCount = 0;
    FreeMasks();
    m_bboxLeft = m_bboxTop = m_bboxRight = m_bboxBottom = 0;
    m_width = m_height = 1;
    m_transparent = true;
    m_smooth = false;
    m_preload = true;
    m_bboxMode = SpriteBBox_Automatic;
    m_precise = true;
    m_xOrigin = m_yOrigin = 0;
    // The string belongs to the sprite table, so it is forgotten, not freed.
    m_name = nullptr;
    m_index = 0;
    m_kind = SpriteKind_Bitmap;
    m_vectorFromArchive = false;
    m_frameCount = 0;
}

namespace {

// The distance from the origin to one corner, squared in integers and summed
// and rooted in single precision.
float CornerDistance(int64_t dx, int64_t dy)
{
    const float sum = static_cast<float>(dx * dx) + static_cast<float>(dy * dy);
    return std::sqrt(sum);
}

} // namespace

void CSprite::ComputeBoundingRadius()
{
    const int64_t xs[2] = {m_xOrigin, int64_t(m_width) - m_xOrigin};
    const int64_t ys[2] = {m_yOrigin, int64_t(m_height) - m_yOrigin};
    float largest = 0.0f;
    for (int64_t dx : xs)
        for (int64_t dy : ys) {
            // Rounding up keeps the corner within the radius: a 32 x 32 frame with origin (16, 16)
            // gives 22.63, stored as 23.
            const float d = std::ceil(CornerDistance(dx, dy));
            if (d > largest) largest = d;
        }
    // Origins far outside the frame could give a distance beyond int32.
    m_boundingRadius = largest >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(largest);
}

int32_t Sprite_WrapFrame(int32_t frame, int32_t count)
{
    if (count <= 0) return -1;
    int32_t k = frame % count;
    // C++ remainders keep the dividend's sign: frame -1 of 4 gives -1, then 3.
    if (k < 0) k += count;
    return k;
}
