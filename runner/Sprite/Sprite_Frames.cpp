// Run-time frames: a texture and an owned page entry per frame bitmap, so
// that drawing treats them like frames on the archive's texture pages.
#include <algorithm>

#include "Graphics/CBitmap32.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"
#include "Sprite/CSprite.h"
#include "Sprite/VectorShapes.h"

// The array and its count stay in place and each slot is set to -1, so a second call finds nothing
// left to free.
void CSprite::FreeTextures()
{
    for (int32_t i = 0; i < m_textureCount; ++i) {
        if (m_textureIds && m_textureIds[i] >= 0) TextureList_Free(m_textureIds[i]);
        if (m_textureIds) m_textureIds[i] = -1;
    }
}

void CSprite::CreateTextures()
{
    FreeTextures();
    // Frames on the archive's pages need no textures of their own. FreeTextures has to run before
    // the array is dropped below, because the ids to release are read from it.
    if (HasArchiveEntries()) return;
    if (m_textureIds) MemoryManager_Free(m_textureIds);
    m_textureIds = nullptr;
    m_textureCount = 0;
    if (m_frameCount <= 0 || m_kind != SpriteKind_Bitmap) return;
    m_textureIds = static_cast<int32_t*>(MM_Alloc(size_t(m_frameCount) * sizeof(int32_t), false));
    m_textureCount = m_frameCount;
    for (int32_t i = 0; i < m_frameCount; ++i) {
        // A frame without a bitmap still takes a slot, so that a position in m_textureIds is the
        // frame's number.
        const CBitmap32* bitmap = i < m_bitmapCount && m_bitmaps ? m_bitmaps[i] : nullptr;
        m_textureIds[i] = TextureList_CreateFromBitmap32(bitmap);
        if (m_preload && m_textureIds[i] >= 0) TextureList_Preload(m_textureIds[i]);
    }
}

// Each entry copies its texture id, so CreateTextures has to run first; entries made earlier hold
// -1. All the sizes start as the full bitmap, and BuildCollisionMask may later trim them to the
// visible pixels.
void CSprite::MakePageEntries()
{
    if (HasArchiveEntries()) return;
    FreeFrameEntries();
    if (m_bitmapCount <= 0) return;
    m_frameEntries = static_cast<TexturePageItem**>(MM_Alloc(size_t(m_bitmapCount) * sizeof(TexturePageItem*), true));
    for (int32_t i = 0; i < m_bitmapCount; ++i) {
        const CBitmap32* b = m_bitmaps[i];
        auto* item = new TexturePageItem{};
        // Frames are refused above 16-bit sizes before they get here.
        const auto w = int16_t(b ? b->GetWidth() : 0), h = int16_t(b ? b->GetHeight() : 0);
        item->Set(TexturePageItem::Width, w);
        item->Set(TexturePageItem::Height, h);
        item->Set(TexturePageItem::CropWidth, w);
        item->Set(TexturePageItem::CropHeight, h);
        item->Set(TexturePageItem::UntrimmedWidth, w);
        item->Set(TexturePageItem::UntrimmedHeight, h);
        item->Set(TexturePageItem::TextureId,
                  int16_t(m_textureIds && i < m_textureCount ? m_textureIds[i] : -1));
        TexturePageItem_RegisterRuntime(item);
        m_frameEntries[i] = item;
    }
    m_frameEntryCount = m_bitmapCount;
    // Ownership is what lets BuildCollisionMask write to these entries; entries that point into
    // the archive are left as they are.
    m_entriesOwned = true;
    m_ownedEntryCount = m_bitmapCount;
}

TexturePageItem* CSprite::FrameEntry(int32_t frame) const
{
    if (!m_frameEntries || frame < 0 || frame >= m_frameEntryCount) return nullptr;
    return m_frameEntries[frame];
}

// The result has two forms: the address of the page entry for archive frames, or a texture list id
// for run-time frames. In both, -1 means no texture. The frame number is wrapped first, unlike in
// FrameEntry and GetFrameBounds, which refuse one out of range.
intptr_t CSprite::GetFrameTexture(int32_t frame) const
{
    if (m_kind != SpriteKind_Bitmap) return -1;
    const int32_t k = Sprite_WrapFrame(frame, m_frameCount);
    if (k < 0) return -1;
    if (HasArchiveEntries()) {
        TexturePageItem* item = FrameEntry(k);
        return item ? reinterpret_cast<intptr_t>(item) : -1;
    }
    return m_textureIds && k < m_textureCount ? m_textureIds[k] : -1;
}

IntRect CSprite::GetFrameBounds(int32_t frame) const
{
    if (frame < 0 || frame >= m_frameCount) return {};
    if (m_frameEntries) {
        const TexturePageItem* e = FrameEntry(frame);
        if (!e) return {};
        const int32_t x = e->Get(TexturePageItem::XOffset), y = e->Get(TexturePageItem::YOffset);
        // Right and bottom are one past the last pixel here: an x offset of 3 and a width of 10
        // give 3 and 13.
        return {x, y, x + e->Get(TexturePageItem::Width), y + e->Get(TexturePageItem::Height)};
    }
    if (m_bitmaps && frame < m_bitmapCount && m_bitmaps[frame]) {
        const CBitmap32Bounds* b = m_bitmaps[frame]->GetOpaqueBounds();
        IntRect r{b->left, b->top, b->right, b->bottom};
        // The bounds object belongs to the caller, so its values are copied out before it is
        // deleted.
        delete b;
        return r;
    }
    if (m_vector && size_t(frame) < m_vector->timeline.frames.size()) {
        const float* b = m_vector->timeline.frames[size_t(frame)].bounds;  // left, right, top, bottom
        // The stored order is left, right, top, bottom, so b[2] goes second and b[1] third to suit
        // IntRect.
        return {VectorBound_Truncate(b[0]), VectorBound_Truncate(b[2]), VectorBound_Truncate(b[1]),
                VectorBound_Truncate(b[3])};
    }
    return {};
}

TBitmap* CSprite::GetFrameBitmap(int32_t frame) const
{
    if (m_kind != SpriteKind_Bitmap || frame < 0 || frame >= m_bitmapCount || !m_bitmaps || !m_bitmaps[frame])
        return nullptr;
    return m_bitmaps[frame]->ToTBitmap();
}
