// Run-time frames: strips cut from decoded images, copies, merges and alpha
// taken from another sprite. Every change ends in new textures, page
// entries, box and masks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "Animation/SkeletonSprite.h"
#include "Debug/Error_Report.h"
#include "Debug/Console.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics_API/ImageCodec.h"
#include "IO/LoadSave.h"
#include "Platform/BitmapLoader.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"
#include "Sprite/CSprite.h"

namespace {

// Page entries hold 16-bit sizes and a texture cannot exceed the device's
// largest: frames beyond either are refused, never wrapped.
bool FrameSizeFits(int64_t width, int64_t height)
{
    // Both sides must lie in 1 to 32767, so an empty frame is refused here as well as one that is
    // too large.
    if (width < 1 || height < 1 || width > INT16_MAX || height > INT16_MAX) return false;
    const int maximum = D3DTexture_MaxSize();
    // A reported maximum of 0 or less sets no device limit; only the 16-bit range then applies.
    return maximum <= 0 || (width <= maximum && height <= maximum);
}

// A count of 0 or less still gets one slot, so the size asked for is never 0.
CBitmap32** NewBitmapArray(int32_t count)
{
    return static_cast<CBitmap32**>(MM_Alloc(size_t(std::max(count, 1)) * sizeof(CBitmap32*), true));
}

bool HasPrefix(const uint8_t* data, size_t size, std::initializer_list<uint8_t> bytes)
{
    // The length is compared first, so data shorter than the signature is never read past its end;
    // an empty file fails here too.
    if (size < bytes.size()) return false;
    size_t i = 0;
    for (uint8_t b : bytes)
        if (data[i++] != b) return false;
    return true;
}

} // namespace

// LoadFromPixels, SetFromBitmap, AddFrameFromBitmap and Merge end here, once m_bitmaps,
// m_bitmapCount and m_frameCount agree with each other. CopyFrom and SetAlphaFromSprite run
// shorter sequences of their own, since neither computes a new box.
void CSprite::FinishFrames()
{
    // Packed archive masks describe frames that are gone.
    m_packedMaskCount = 0;
    m_packedMasks = nullptr;
    CreateTextures();
    MakePageEntries();
    ComputeBoundingBox();
    BuildAlphaMasks();
}

// Cuts the image into equal columns from left to right, each frame a bitmap of its own, so the
// caller may delete the image afterwards, as LoadFromPixels does. Textures, page entries, box and
// masks are not touched here: the caller runs FinishFrames when the remaining fields are set.
void CSprite::LoadStrip(const CBitmap32* image, bool transparent, bool smooth, int32_t frames)
{
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    if (!image || !image->IsValid()) {
        Console_Debug()->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return;
    }
    const int32_t count = std::max(frames, 1);
    // The division drops the remainder: an image 100 pixels wide in 3 frames gives frames 33 wide
    // starting at 0, 33 and 66, and the last column is not used.
    m_width = image->GetWidth() / count;
    m_height = image->GetHeight();
    m_bitmaps = NewBitmapArray(count);
    for (int32_t i = 0; i < count; ++i) m_bitmaps[i] = new CBitmap32(*image, i * m_width, 0, m_width, m_height);
    m_bitmapCount = count;
    m_frameCount = count;
}

// The pixels pass through a loader, a TBitmap and one CBitmap32 of the whole strip, which
// LoadStrip then cuts up; all three intermediates are deleted here. Bad arguments are refused
// before LoadStrip clears the sprite, so after such a failure it still has what it had.
bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                             bool transparent, bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha)
{
    // The size limit is put to one frame, not to the strip: 40000 columns in 1 frame are refused,
    // while in 2 frames of 20000 they pass the 16-bit limit.
    const int32_t count = std::max(frames, 1);
    // More frames than columns would give frames 0 pixels wide.
    if (!pixels || width < count || !FrameSizeFits(width / count, height)) return false;
    BitmapLoader* loader = BitmapLoader_Create(pixels, width, height);
    if (!loader) return false;
    auto* bitmap = static_cast<TBitmap*>(loader->GetBitmap(0));
    CBitmap32* whole = nullptr;
    // With keepAlpha the conversion gets false for both flags, yet the sprite still records
    // transparent and smooth through LoadStrip.
    if (bitmap) whole = keepAlpha ? new CBitmap32(bitmap, false, false, true)
                                  : CBitmap32::CreateFromBitmap(bitmap, transparent, smooth);
    delete bitmap;
    delete loader;
    LoadStrip(whole, transparent, smooth, count);
    delete whole;
    // These fields are set after LoadStrip because it starts with Clear, and before FinishFrames
    // so that the box and masks are made with the new settings in place.
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_bboxMode = SpriteBBox_Automatic;
    m_preload = true;
    m_precise = precise;
    FinishFrames();
    return true;
}

// The leading bytes choose the decoder, and the decoded pixels go on to LoadFromPixels. The sprite
// is not touched until a decoder has succeeded, so data that cannot be decoded leaves it
// unchanged.
bool CSprite::LoadFromData(const uint8_t* data, size_t size, int32_t frames, bool precise, bool transparent,
                           bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha, bool tryAllDecoders)
{
    DecodedImage image;
    bool decoded = false;
    if (HasPrefix(data, size, {0xFF, 0xD8, 0xFF})) decoded = JPEG_Decode(data, size, image);
    if (!decoded && HasPrefix(data, size, {0x47, 0x49, 0x46, 0x38})) decoded = GIF_Decode(data, size, image);
    // With tryAllDecoders the signature is not asked for, so data whose JPEG or GIF decoding
    // failed gets a last try here as well. Without it, such data ends in false.
    if (!decoded && (tryAllDecoders || HasPrefix(data, size, {0x89, 0x50, 0x4E, 0x47})))
        decoded = PNG_Decode(data, size, image, false);
    if (!decoded) return false;
    return LoadFromPixels(image.pixels.data(), image.width, image.height, frames, precise, transparent, smooth,
                          xOrigin, yOrigin, keepAlpha);
}

namespace {

bool EndsWithJson(const char* name)
{
    const size_t n = std::strlen(name);
    // The name must be longer than the extension: ".json" alone is no match, "a.JSON" is, since
    // case is ignored.
    return n > 5 && strcasecmp(name + n - 5, ".json") == 0;
}

} // namespace

// The new skeleton is loaded and checked before the old one is deleted, so a file that fails
// leaves the sprite as it was and LoadFromFile can go on to try the same name as an image.
bool CSprite::LoadSkeletonFile(const char* name)
{
    auto* skeleton = new CSkeletonSprite();
    if (!skeleton->LoadFromFile(name) || !skeleton->IsValid()) {
        delete skeleton;
        return false;
    }
    // Frame bitmaps and entries the sprite had stay until it is cleared.
    delete m_skeleton;
    m_skeleton = skeleton;
    m_kind = SpriteKind_Skeleton;
    // A skeleton has a fixed frame count that says nothing about m_bitmaps; from here on
    // m_frameCount and m_bitmapCount may differ.
    m_frameCount = Sprite_SkeletonFrameCount;
    return true;
}

// A ".json" name is tried as a skeleton first and falls through to the image path when that fails.
// The unnamed flag has no effect. The file's bytes are owned here and freed once LoadFromData has
// returned, whatever its result.
bool CSprite::LoadFromFile(const char* name, int32_t frames, bool precise, bool transparent, bool smooth, bool,
                           int32_t xOrigin, int32_t yOrigin, bool keepAlpha)
{
    if (name && EndsWithJson(name) && LoadSkeletonFile(name)) return true;
    size_t size = 0;
    // The save area is asked first, so a saved file takes the place of a bundled one with the same
    // name.
    void* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) data = LoadSave_ReadBundleFile(name, &size);
    if (!data) return false;
    // A file goes on to the PNG reader whatever its signature said.
    const bool ok = LoadFromData(static_cast<const uint8_t*>(data), size, frames, precise, transparent, smooth,
                                 xOrigin, yOrigin, keepAlpha, true);
    MemoryManager_Free(data);
    return ok;
}

namespace {

// The caller owns the frame it gets. An invalid frame is deleted here and reported as null, so
// callers have a single failure to test for.
CBitmap32* FrameFromBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    CBitmap32* frame = keepAlpha ? new CBitmap32(bitmap, transparent, smooth, true)
                                 : CBitmap32::CreateFromBitmap(bitmap, transparent, smooth);
    if (frame && frame->IsValid()) return frame;
    delete frame;
    return nullptr;
}

} // namespace

// Replaces everything in the sprite with one frame. The frame is built before Clear, so a bitmap
// that cannot be converted leaves the old contents in place; the caller keeps the TBitmap.
bool CSprite::SetFromBitmap(TBitmap* bitmap, bool precise, bool transparent, bool smooth, bool preload,
                            int32_t xOrigin, int32_t yOrigin, bool keepAlpha)
{
    if (!bitmap || !FrameSizeFits(bitmap->GetWidth(), bitmap->GetHeight())) return false;
    CBitmap32* frame = FrameFromBitmap(bitmap, transparent, smooth, keepAlpha);
    if (!frame) return false;
    // Name and index tie the sprite to its slot in the sprite table, so they are carried across
    // Clear. Only the pointer is kept, as the table owns the text.
    const char* name = m_name;
    const int32_t index = m_index;
    Clear();
    m_name = name;
    m_index = index;
    m_width = frame->GetWidth();
    m_height = frame->GetHeight();
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    m_precise = precise;
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_bboxMode = SpriteBBox_Automatic;
    m_bitmaps = NewBitmapArray(1);
    m_bitmaps[0] = frame;
    m_bitmapCount = 1;
    m_frameCount = 1;
    FinishFrames();
    return true;
}

// Appends one frame to a bitmap sprite. A sprite that has frames but no frame bitmaps is refused,
// because its existing frames could not be carried into the new list.
bool CSprite::AddFrameFromBitmap(TBitmap* bitmap, bool transparent, bool smooth, bool keepAlpha)
{
    if (m_kind != SpriteKind_Bitmap || (m_frameCount > 0 && !HasFrameBitmaps())) return false;
    if (!bitmap || !FrameSizeFits(bitmap->GetWidth(), bitmap->GetHeight())) return false;
    CBitmap32* frame = FrameFromBitmap(bitmap, transparent, smooth, keepAlpha);
    if (!frame) return false;
    // The first frame sets the sprite's size and later ones are stretched to it: adding a 64x64
    // bitmap to a 32x32 sprite stores a 32x32 frame.
    if (m_frameCount == 0) {
        m_width = frame->GetWidth();
        m_height = frame->GetHeight();
    }
    frame->Resize(m_width, m_height);
    auto** bitmaps = NewBitmapArray(m_bitmapCount + 1);
    for (int32_t i = 0; i < m_bitmapCount; ++i) bitmaps[i] = m_bitmaps[i];
    bitmaps[m_bitmapCount] = frame;
    // Only the old pointer block is freed; the bitmaps it pointed to now belong to the new array.
    if (m_bitmaps) MemoryManager_Free(m_bitmaps);
    m_bitmaps = bitmaps;
    m_bitmapCount += 1;
    m_frameCount = m_bitmapCount;
    FinishFrames();
    return true;
}

// Appends copies of the other sprite's frames, resized to this sprite's size: 3 frames merged with
// 2 give 5, the new ones at 3 and 4. The source keeps its own bitmaps.
void CSprite::Merge(const CSprite* other)
{
    if (!other) return;
    if (m_frameCount == 0) {
        m_width = other->m_width;
        m_height = other->m_height;
    }
    // A destination with no frames at all is accepted; one whose frames exist only as page entries
    // has no pixels here to append to.
    if (!HasFrameBitmaps() && m_frameCount > 0) {
        Error_ReportRuntime("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (!other->HasFrameBitmaps()) {
        Error_ReportRuntime("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    // The other's frames as they are now: merging a sprite with itself
    // appends each of its frames once.
    const int32_t added = other->m_bitmapCount;
    // All copies are made before m_bitmaps is replaced, because other may be this very sprite and
    // its array is freed below.
    std::vector<CBitmap32*> copies(size_t(added), nullptr);
    for (int32_t i = 0; i < added; ++i) {
        copies[size_t(i)] = new CBitmap32(*other->m_bitmaps[i]);
        copies[size_t(i)]->Resize(m_width, m_height);
    }
    auto** bitmaps = NewBitmapArray(m_bitmapCount + added);
    for (int32_t i = 0; i < m_bitmapCount; ++i) bitmaps[i] = m_bitmaps[i];
    for (int32_t i = 0; i < added; ++i) bitmaps[m_bitmapCount + i] = copies[size_t(i)];
    if (m_bitmaps) MemoryManager_Free(m_bitmaps);
    m_bitmaps = bitmaps;
    m_bitmapCount += added;
    m_frameCount = m_bitmapCount;
    FinishFrames();
}

// Replaces the alpha of this sprite's frames in place, so both sprites need frame bitmaps; entries
// that point into the archive image are refused on either side.
void CSprite::SetAlphaFromSprite(const CSprite* other)
{
    if (!other || other->m_frameCount <= 0) return;
    if (HasArchiveEntries()) {
        Error_ReportRuntime("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated",
                            false);
        return;
    }
    if (other->HasArchiveEntries() || !other->HasFrameBitmaps()) {
        Error_ReportRuntime("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated",
                            false);
        return;
    }
    // A shorter source repeats: with 5 frames here and 2 there, the alpha comes from frames 0, 1,
    // 0, 1, 0.
    for (int32_t i = 0; i < m_bitmapCount; ++i)
        m_bitmaps[i]->SetAlphaFromBitmap(other->m_bitmaps[i % other->m_bitmapCount]);
    CreateTextures();
    MakePageEntries();
}

// Frame bitmaps are duplicated, while archive entries and packed masks are shared by pointer. Box,
// origin and radius are taken over as they are instead of being computed again. A source of
// another kind changes nothing here.
void CSprite::CopyFrom(const CSprite* other)
{
    // A sprite assigned to itself keeps what it has.
    if (!other || other == this || other->m_kind != SpriteKind_Bitmap) return;
    const char* name = m_name;
    const int32_t index = m_index;
    Clear();
    m_name = name;
    m_index = index;
    m_width = other->m_width;
    m_height = other->m_height;
    m_bboxLeft = other->m_bboxLeft, m_bboxTop = other->m_bboxTop;
    m_bboxRight = other->m_bboxRight, m_bboxBottom = other->m_bboxBottom;
    m_transparent = other->m_transparent;
    m_smooth = other->m_smooth;
    m_preload = other->m_preload;
    m_bboxMode = other->m_bboxMode;
    m_precise = other->m_precise;
    m_xOrigin = other->m_xOrigin, m_yOrigin = other->m_yOrigin;
    m_frameCount = other->m_frameCount;
    m_boundingRadius = other->m_boundingRadius;
    m_packedMaskCount = other->m_packedMaskCount;
    m_packedMasks = other->m_packedMasks;
    if (other->HasArchiveEntries()) {
        // Archive entries are shared: they point into the archive image.
        m_frameEntries =
            static_cast<TexturePageItem**>(MM_Alloc(size_t(other->m_frameEntryCount) * sizeof(TexturePageItem*), false));
        // Each sprite has its own array of entry pointers, but the entries behind them are the
        // same objects.
        std::memcpy(m_frameEntries, other->m_frameEntries, size_t(other->m_frameEntryCount) * sizeof(TexturePageItem*));
        m_frameEntryCount = other->m_frameEntryCount;
    }
    if (other->HasFrameBitmaps()) {
        m_bitmaps = NewBitmapArray(other->m_bitmapCount);
        for (int32_t i = 0; i < other->m_bitmapCount; ++i) m_bitmaps[i] = new CBitmap32(*other->m_bitmaps[i]);
        m_bitmapCount = other->m_bitmapCount;
        m_packedMaskCount = 0;
        m_packedMasks = nullptr;
    }
    CreateTextures();
    // Copied archive entries already serve as this sprite's page entries, so new ones are made
    // only when there are none.
    if (!other->HasArchiveEntries()) MakePageEntries();
    BuildAlphaMasks();
}

namespace {

// The rectangle of a page texture as 0xAARRGGBB rows (a block the caller
// frees); null when the texture or the device cannot give it.
uint32_t* ReadPageRect(int textureId, int x, int y, int w, int h)
{
    PlatformTexture* t = TextureList_GetHandle(textureId);
    if (!t || w <= 0 || h <= 0) return nullptr;
    return Texture_ReadPixels(t, x, y, w, h);
}

} // namespace

// Rebuilds frame bitmaps from the texture pages: each entry's rectangle is read back and placed at
// its trim offset in a transparent bitmap of the untrimmed size. The old bitmaps are freed first,
// so a failure part way leaves only the frames finished so far.
bool CSprite::ReadBackFrames()
{
    if (m_kind != SpriteKind_Bitmap || !m_frameEntries || m_frameCount <= 0) return false;
    FreeBitmaps();
    m_bitmaps = NewBitmapArray(m_frameCount);
    for (int32_t i = 0; i < m_frameCount; ++i) {
        const TexturePageItem* e = FrameEntry(i);
        if (!e) return false;
        const int x = e->Get(TexturePageItem::X), y = e->Get(TexturePageItem::Y);
        const int w = e->Get(TexturePageItem::Width), h = e->Get(TexturePageItem::Height);
        uint32_t* rows = ReadPageRect(e->Get(TexturePageItem::TextureId), x, y, w, h);
        // ReadPageRect refuses a width of 0 or less, so the division by w below has a positive
        // divisor.
        if (!rows) return false;
        // k is how many drawn pixels one page pixel covers; an entry stored
        // larger than drawn still maps one to one.
        const int k = std::max(1, int(std::trunc(double(e->Get(TexturePageItem::CropWidth)) / double(w))));
        // Example: an entry stored 50 wide and drawn 100 wide has k = 2, so an untrimmed width of
        // 128 gives a bitmap 64 wide and an offset of 10 becomes 5. A ratio of 1.9 truncates to 1.
        const int bw = std::max(1, e->Get(TexturePageItem::UntrimmedWidth) / k);
        const int bh = std::max(1, e->Get(TexturePageItem::UntrimmedHeight) / k);
        const int ox = e->Get(TexturePageItem::XOffset) / k, oy = e->Get(TexturePageItem::YOffset) / k;
        auto* frame = new CBitmap32(bw, bh, 0);
        // The rows cover only the trimmed rectangle, so the margin around it has to be cleared
        // explicitly.
        for (int py = 0; py < bh; ++py)
            for (int px = 0; px < bw; ++px) frame->SetPixel(px, py, 0);
        // Rows that would land outside the new bitmap are clipped.
        for (int ry = 0; ry < h; ++ry) {
            const int ty = oy + ry;
            if (ty < 0 || ty >= bh) continue;
            for (int rx = 0; rx < w; ++rx) {
                const int tx = ox + rx;
                if (tx >= 0 && tx < bw) frame->SetPixel(tx, ty, rows[size_t(ry) * size_t(w) + size_t(rx)]);
            }
        }
        MemoryManager_Free(rows);
        m_bitmaps[i] = frame;
        // The count rises with each stored frame, so an early return never counts a slot that has
        // not been filled.
        m_bitmapCount = i + 1;
    }
    return true;
}
