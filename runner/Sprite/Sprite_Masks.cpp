// Collision masks: one byte per pixel, made from the bits packed in the SPRT
// record or from run-length data.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Graphics/CBitmap32.h"
#include "Graphics/TexturePageItem.h"

#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"

namespace {

// Width x height as a byte count; 0 for an empty or inverted frame.
uint32_t MaskBytes(int32_t width, int32_t height)
{
    // A product beyond 32 bits also gives 0: 65536 x 65536 is 2^32, one more than the limit.
    // Callers then make masks without data.
    if (width <= 0 || height <= 0) return 0;
    const uint64_t n = uint64_t(width) * uint64_t(height);
    return n > UINT32_MAX ? 0 : uint32_t(n);
}

// Each mask gets its own zeroed buffer, so a pixel that a builder doesn't write is clear. With a
// byte count of 0 the data is null, and code that writes pixels must check for that. FreeMasks
// releases both the buffers and the array.
CollisionMask* NewMasks(int32_t count, uint32_t bytes)
{
    auto* masks = static_cast<CollisionMask*>(MM_Alloc(size_t(count) * sizeof(CollisionMask), true));
    for (int32_t k = 0; k < count; ++k) {
        masks[k].size = bytes;
        masks[k].data = bytes ? static_cast<uint8_t*>(MM_Alloc(bytes, true)) : nullptr;
    }
    return masks;
}

} // namespace

void CSprite::FreeMasks()
{
    // The builders set this flag as their last step, so when it is set the array and count below
    // belong together.
    if (!m_masksReady) return;
    for (int32_t k = 0; k < m_maskCount; ++k)
        if (m_masks[k].data) MemoryManager_Free(m_masks[k].data);
    if (m_masks) MemoryManager_Free(m_masks);
    m_masks = nullptr;
    m_maskCount = 0;
    m_masksReady = false;
}

void CSprite::UnpackMasks(int32_t)
{
    // Masks that are already there are kept, whether unpacked or built, so repeated calls cost
    // nothing. After FreeMasks the packed bits are still in the archive and can be unpacked again.
    if (m_masksReady || m_packedMaskCount <= 0 || !m_packedMasks) return;
    m_maskCount = m_packedMaskCount;
    m_oneMaskPerFrame = m_packedMaskCount == m_frameCount;
    // The record reader has checked that all packed bytes lie in the archive.
    const uint32_t bytes = MaskBytes(m_width, m_height);
    m_masks = NewMasks(m_maskCount, bytes);
    if (bytes) {
        // Rows start on whole bytes: a width of 10 gives 17 / 8 = 2 bytes, the last 6 bits being
        // padding.
        const size_t stride = (size_t(m_width) + 7) / 8;
        const uint8_t* src = m_packedMasks;
        for (int32_t k = 0; k < m_maskCount; ++k) {
            uint8_t* dst = m_masks[k].data;
            // The source pointer runs on from one mask to the next, as the packed masks follow
            // each other without gaps. The leftmost pixel is the highest bit: x = 10 reads byte 1
            // shifted right by 5.
            for (int32_t y = 0; y < m_height; ++y, src += stride)
                for (int32_t x = 0; x < m_width; ++x)
                    *dst++ = (src[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    m_masksReady = true;
}

void CSprite::BuildAlphaMasks()
{
    // The old masks go before the checks, so a sprite that is no longer precise or transparent
    // ends up with none.
    FreeMasks();
    // Only run-time frames have pixels here; archive sprites keep the masks
    // packed in the archive, unpacked again on their next test.
    if (!m_precise || !m_transparent || m_frameCount <= 0 || m_kind != SpriteKind_Bitmap) return;
    if (HasArchiveEntries() || !HasFrameBitmaps()) return;
    const uint32_t bytes = MaskBytes(m_width, m_height);
    m_maskCount = m_bitmapCount;
    m_masks = NewMasks(m_maskCount, bytes);
    for (int32_t k = 0; k < m_maskCount; ++k) {
        const CBitmap32* b = m_bitmaps[k];
        // A missing bitmap leaves its mask clear but keeps its place, so the later masks still
        // match their frames.
        if (!b || !bytes) continue;
        // A bitmap may differ in size from the sprite. The smaller size bounds both the read and
        // the write, while mask rows stay m_width apart.
        const int32_t w = std::min(m_width, b->GetWidth()), h = std::min(m_height, b->GetHeight());
        // Any alpha above 0 makes a pixel solid: 0x01000000 passes the comparison and 0x00FFFFFF,
        // with alpha 0, does not.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                m_masks[k].data[size_t(y) * size_t(m_width) + size_t(x)] = b->Pixel(x, y) > 0x00FFFFFFu ? 1 : 0;
    }
    m_masksReady = true;
}

namespace {

// One mask of the given kind over the box; a base mask is united into it.
void BuildMask(const CollisionMask* base, CollisionMask* target, const CBitmap32* frame, int32_t width,
               int32_t height, const IntRect& box, int32_t kind, uint32_t tolerance)
{
    if (!target->data) return;
    std::memset(target->data, 0, target->size);
    auto at = [&](int32_t x, int32_t y) -> uint8_t& { return target->data[size_t(y) * size_t(width) + size_t(x)]; };
    // The box includes its right and bottom pixels, hence the limits of width - 1 and height - 1.
    // A box wholly outside the frame gives loops that never run.
    const int32_t l = std::max(box.left, 0), t = std::max(box.top, 0);
    const int32_t r = std::min(box.right, width - 1), b = std::min(box.bottom, height - 1);
    switch (kind) {
    case SpriteMask_Precise:
        // This kind follows the pixels and ignores the box. The alpha is compared while still in
        // the top byte, so the tolerance is on that scale: 0x80000000 leaves out alpha 0x80 and
        // takes 0x81.
        if (frame) {
            const int32_t w = std::min(width, frame->GetWidth()), h = std::min(height, frame->GetHeight());
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if ((frame->Pixel(x, y) & 0xFF000000u) > tolerance) at(x, y) = 1;
        }
        break;
    case SpriteMask_Rectangle:
        for (int32_t y = t; y <= b; ++y)
            for (int32_t x = l; x <= r; ++x) at(x, y) = 1;
        break;
    case SpriteMask_Ellipse:
    case SpriteMask_Diamond: {
        const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        // The added half keeps the edge pixels in: a box from 0 to 10 has centre 5 and radius 5.5,
        // so x = 0 gives 0.91 on the middle row. With a radius of 5 it would give exactly 1 and
        // fail the test. The centre and radii come from the unclipped box, so clipping doesn't
        // change the shape.
        const float rx = float(cx - box.left) + 0.5f, ry = float(cy - box.top) + 0.5f;
        // An inverted box gives a negative radius, and its mask stays clear apart from the base. A
        // box of one pixel has radii of 0.5 and passes.
        if (rx <= 0 || ry <= 0) break;
        for (int32_t y = t; y <= b; ++y)
            for (int32_t x = l; x <= r; ++x) {
                const float dx = float(x - cx) / rx, dy = float(y - cy) / ry;
                const bool solid = kind == SpriteMask_Ellipse ? dx * dx + dy * dy < 1.0f
                                                               : std::fabs(dx) + std::fabs(dy) < 1.0f;
                if (solid) at(x, y) = 1;
            }
        break;
    }
    default: break;
    }
    if (base && base->data && base->size == target->size)
        for (uint32_t i = 0; i < target->size; ++i)
            if (base->data[i]) target->data[i] = 1;
}

} // namespace

void CSprite::BuildCollisionMask(bool separate, int32_t bboxMode, const IntRect& rect, int32_t kind,
                                 uint32_t tolerance)
{
    if (m_kind != SpriteKind_Bitmap) return;
    FreeMasks();
    // Archive sprites stop here with their box unchanged; with the ready flag now cleared,
    // UnpackMasks can restore their packed masks.
    if (HasArchiveEntries()) return;
    const uint32_t bytes = MaskBytes(m_width, m_height);
    m_maskCount = m_frameCount;
    m_masks = NewMasks(m_maskCount, bytes);
    IntRect box;
    if (bboxMode == SpriteBBox_Automatic) {
        bool any = false;
        // The box starts inside out, so the first solid pixel sets all four sides: at (3, 5) both
        // left and right become 3, and both top and bottom 5.
        box = {m_width - 1, m_height - 1, 0, 0};
        for (int32_t i = 0; i < m_bitmapCount; ++i) {
            const CBitmap32* f = m_bitmaps[i];
            if (!f) continue;
            const int32_t w = std::min(m_width, f->GetWidth()), h = std::min(m_height, f->GetHeight());
            IntRect trim{w, h, -1, -1};
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const uint32_t p = f->Pixel(x, y);
                    if ((p & 0xFF000000u) > tolerance) {
                        any = true;
                        box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                        box.right = std::max(box.right, x), box.bottom = std::max(box.bottom, y);
                    }
                    // The trim counts every pixel with some alpha, whatever the tolerance. A faint
                    // pixel may thus lie outside the collision box but must still be drawn.
                    if (p >> 24) {
                        trim.left = std::min(trim.left, x), trim.top = std::min(trim.top, y);
                        trim.right = std::max(trim.right, x), trim.bottom = std::max(trim.bottom, y);
                    }
                }
            // Owned entries shrink to the frame's visible pixels, so drawing
            // skips the empty margin.
            TexturePageItem* e = m_entriesOwned ? FrameEntry(i) : nullptr;
            if (!e) continue;
            // Right is still -1 when no pixel was visible. Such a frame gets a crop of 1 by 1, not
            // 0.
            if (trim.right < trim.left) {
                e->Set(TexturePageItem::XOffset, 0);
                e->Set(TexturePageItem::YOffset, 0);
                e->Set(TexturePageItem::CropWidth, 1);
                e->Set(TexturePageItem::CropHeight, 1);
                continue;
            }
            // Both ends are included, so columns 3 to 12 make a width of 10. The offsets set below
            // keep the trimmed part at its old place in the frame.
            const auto tw = int16_t(trim.right - trim.left + 1), th = int16_t(trim.bottom - trim.top + 1);
            e->Set(TexturePageItem::X, int16_t(trim.left));
            e->Set(TexturePageItem::Y, int16_t(trim.top));
            e->Set(TexturePageItem::XOffset, int16_t(trim.left));
            e->Set(TexturePageItem::YOffset, int16_t(trim.top));
            e->Set(TexturePageItem::Width, tw);
            e->Set(TexturePageItem::Height, th);
            e->Set(TexturePageItem::CropWidth, tw);
            e->Set(TexturePageItem::CropHeight, th);
        }
        // Without a solid pixel the box would keep its inside-out start values.
        if (!any) box = {};
    } else if (bboxMode == SpriteBBox_Full) {
        box = {0, 0, m_width - 1, m_height - 1};
    } else {
        // The inner max keeps the upper limit at 0 or more for an empty sprite; std::clamp is
        // undefined when its upper limit is below its lower one.
        box = {std::clamp(rect.left, 0, std::max(m_width - 1, 0)), std::clamp(rect.top, 0, std::max(m_height - 1, 0)),
               std::clamp(rect.right, 0, std::max(m_width - 1, 0)),
               std::clamp(rect.bottom, 0, std::max(m_height - 1, 0))};
    }
    m_bboxLeft = box.left, m_bboxTop = box.top, m_bboxRight = box.right, m_bboxBottom = box.bottom;
    for (int32_t k = 0; k < m_maskCount; ++k) {
        const CBitmap32* f = HasFrameBitmaps() && k < m_bitmapCount ? m_bitmaps[k] : nullptr;
        // Unless the masks are separate, each later one also takes in the solid pixels of mask 0.
        // The loop must therefore build mask 0 first.
        const CollisionMask* base = separate || k == 0 ? nullptr : &m_masks[0];
        BuildMask(base, &m_masks[k], f, m_width, m_height, box, kind, tolerance);
    }
    m_masksReady = true;
}

void CSprite::SetMasksFromRuns(const uint8_t* const* runs, const int32_t* runCounts, int32_t count)
{
    FreeMasks();
    // Precision has to be set before this call, or the sprite is left without masks.
    if (!m_precise || count <= 0 || !runs || !runCounts) return;
    const uint32_t bytes = MaskBytes(m_width, m_height);
    m_maskCount = count;
    m_masks = NewMasks(count, bytes);
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* dst = m_masks[k].data;
        uint32_t at = 0;
        for (int32_t r = 0; r < runCounts[k] && at < bytes; ++r) {
            // The top bit is the pixel value and the low seven bits are the length less one: 0x83
            // is four solid pixels, 0x03 four clear ones. Runs may cross row ends. If they stop
            // early, the rest of the mask stays clear.
            const uint8_t b = runs[k][r];
            uint32_t length = uint32_t(b & 127) + 1;
            // Runs that would write past the frame are cut at its end.
            if (length > bytes - at) length = bytes - at;
            std::memset(dst + at, b >> 7, length);
            at += length;
        }
    }
    m_masksReady = true;
}

const CollisionMask* CSprite::MaskForFrame(int32_t frame) const
{
    if (!m_masksReady || m_maskCount <= 0 || !m_masks) return nullptr;
    // Frame numbers wrap in both directions: with 4 masks, frame 5 uses mask 1 and frame -1 uses
    // mask 3. A single mask serves every frame. Nothing is unpacked here, so the caller gets null
    // until masks are ready.
    int32_t k = frame % m_maskCount;
    if (k < 0) k += m_maskCount;
    return &m_masks[k];
}
