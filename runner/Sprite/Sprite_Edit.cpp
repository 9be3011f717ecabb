/*
 * Creates, changes, saves and preloads sprites by index, reporting misuse as runtime errors or
 * console lines. Grabs from the screen or a surface produce a heap bitmap that the helpers here
 * consume and delete. Operations that need pixel frames check the sprite kind first, because
 * vector and skeleton sprites have none to work on. Adding a frame or rebuilding the collision
 * mask also marks the sprite's instances dirty. Saving reorders the colour channels before the PNG
 * writer is called.
 */
#include "Sprite/Sprite_Edit.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureHandle_Residency.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/TBitmap.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace {

// True for skeleton sprites too: everything that is not a bitmap sprite counts, so callers report
// skeletons with the vector wording.
bool IsVector(const CSprite* s)
{
    return s->m_kind != SpriteKind_Bitmap;
}

// Takes ownership of the grab and frees it on every path.
int32_t CreateFromGrab(TBitmap* grab, bool precise, bool removeBackground, bool smooth, bool preload,
                       int32_t xOrigin, int32_t yOrigin, bool keepAlpha)
{
    const int32_t id = Sprite_CreateEmpty();
    CSprite* s = Sprite_Get(id);
    // A failed grab leaves the new sprite empty, yet its id is still returned, so a valid id does
    // not prove that there are frames.
    if (s && grab) s->SetFromBitmap(grab, precise, removeBackground, smooth, preload, xOrigin, yOrigin, keepAlpha);
    delete grab;
    return id;
}

// The kind check of the frame adders; false after the report.
bool TakesFrames(const CSprite* s, const char* builtin)
{
    // Only bitmap sprites pass; skeleton sprites get the vector wording as well.
    if (s->m_kind == SpriteKind_Bitmap) return true;
    char message[96];
    std::snprintf(message, sizeof message, "%s: not supported with vector sprites", builtin);
    Error_ReportRuntime(message, false);
    return false;
}

// Takes ownership of the bitmap, which may be null when the grab failed.
void AddFrame(int32_t index, TBitmap* bitmap, bool removeBackground, bool smooth)
{
    CSprite* s = Sprite_Get(index);
    // The last argument is the inverse of removeBackground, so exactly one of the two is on. The
    // short circuit leaves added false when the sprite or the bitmap is missing.
    const bool added = s && bitmap && s->AddFrameFromBitmap(bitmap, removeBackground, smooth, !removeBackground);
    delete bitmap;
    // Instances are marked only when a frame was really added; a failed grab leaves them
    // untouched.
    if (added) Sprite_MarkInstancesDirty(index);
}

// The kind checks shared by assign and merge; false after the report.
bool BothBitmaps(const CSprite* d, const CSprite* s, const char* verb)
{
    char message[160];
    const char* what = nullptr;
    // Only the first match is reported, vector before skeleton and destination before source. A
    // skeleton destination with a vector source is therefore reported for its source.
    if (d->m_kind == SpriteKind_Vector) what = "vector sprites - destination sprite is a vector sprite";
    else if (s->m_kind == SpriteKind_Vector) what = "vector sprites - source sprite is a vector sprite";
    else if (d->m_kind == SpriteKind_Skeleton) what = "skeleton based sprites - destination sprite is a skeleton sprite";
    else if (s->m_kind == SpriteKind_Skeleton) what = "skeleton based sprites - source sprite is a skeleton sprite";
    if (!what) return true;
    std::snprintf(message, sizeof message, "%s: not supported for %s", verb, what);
    Error_ReportRuntime(message, false);
    return false;
}

// 0xAARRGGBB words as the PNG writer takes them (red, green, blue, alpha
// bytes), so saved files show the colours drawn.
std::vector<uint32_t> SwappedForPng(const uint8_t* pixels, int width, int height)
{
    // Each factor is widened before multiplying so that the pixel count is not computed in int.
    std::vector<uint32_t> out(size_t(width) * size_t(height));
    std::memcpy(out.data(), pixels, out.size() * 4);
    // Alpha and green stay in place while red and blue trade places: 0xFF102030 becomes
    // 0xFF302010, which lies in little-endian memory as the bytes 10 20 30 FF.
    for (uint32_t& p : out) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    return out;
}

} // namespace

int32_t Sprite_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height, bool precise,
                                bool removeBackground, bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin,
                                bool keepAlpha)
{
    return CreateFromGrab(Screen_GrabBitmap(x, y, width, height), precise, removeBackground, smooth, preload,
                          xOrigin, yOrigin, keepAlpha);
}

int32_t Sprite_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height, bool precise,
                                 bool removeBackground, bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin,
                                 bool keepAlpha)
{
    return CreateFromGrab(SurfaceTable_GrabBitmap(surface, x, y, width, height), precise, removeBackground, smooth,
                          preload, xOrigin, yOrigin, keepAlpha);
}

void Sprite_AddFrameFromScreen(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool removeBackground, bool smooth)
{
    const CSprite* s = Sprite_Get(index);
    // The kind is checked before the grab, so a refused sprite costs no read back and leaves no
    // bitmap to free.
    if (!s || !TakesFrames(s, "sprite_add_from_screen")) return;
    AddFrame(index, Screen_GrabBitmap(x, y, width, height), removeBackground, smooth);
}

void Sprite_AddFrameFromSurface(int32_t index, int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool removeBackground, bool smooth)
{
    const CSprite* s = Sprite_Get(index);
    if (!s || !TakesFrames(s, "sprite_add_from_surface")) return;
    AddFrame(index, SurfaceTable_GrabBitmap(surface, x, y, width, height), removeBackground, smooth);
}

void Sprite_SetAlphaFromSpriteReported(int32_t index, int32_t source)
{
    CSprite* s = Sprite_Get(index);
    const CSprite* o = Sprite_Get(source);
    if (!s || !o) return;
    // The sprite to change is checked before the source, so when both are unsuitable only the
    // first error appears.
    if (IsVector(s))
        return Error_ReportRuntime(
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite", false);
    if (IsVector(o))
        return Error_ReportRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                                   "transparency from is a vector sprite",
                                   false);
    s->SetAlphaFromSprite(o);
}

void Sprite_AssignReported(int32_t destination, int32_t source)
{
    const CSprite* d = Sprite_Get(destination);
    const CSprite* s = Sprite_Get(source);
    // Existence has to be settled before BothBitmaps, which reads the kind of both sprites without
    // a null check.
    if (!d || !s) return Error_ReportRuntime("Cannot assign to or from non-existing sprite", false);
    if (!BothBitmaps(d, s, "sprite_assign")) return;
    if (!Sprite_Assign(destination, source)) Error_ReportRuntime("Error assigning a sprite.", false);
}

void Sprite_MergeReported(int32_t destination, int32_t source)
{
    CSprite* d = Sprite_Get(destination);
    const CSprite* s = Sprite_Get(source);
    if (!d || !s) return Error_ReportRuntime("Cannot merge to or from non-existing sprite", false);
    if (!BothBitmaps(d, s, "sprite_merge")) return;
    d->Merge(s);
}

int32_t Sprite_ReplaceAlphaFile(int32_t index, const char* name, int32_t frames, bool precise, bool preload,
                                int32_t xOrigin, int32_t yOrigin)
{
    // Only an existing sprite is replaced, and the return value is -1 either way, so it tells the
    // caller nothing about the outcome.
    if (Sprite_Exists(index)) Sprite_ReplaceAlpha(index, name, frames, precise, preload, xOrigin, yOrigin);
    return -1;
}

int32_t Sprite_CopyUnsupported()
{
    Console_Debug()->Output("unsupported function");
    return -1;
}

void Sprite_SaveFrame(int32_t index, int32_t frame, const char* name)
{
    const CSprite* s = Sprite_Get(index);
    if (!s) return;
    if (IsVector(s)) return Error_ReportRuntime("sprite_save: not supported for vector sprites", false);
    // The returned bitmap belongs to this function and is deleted at the end, after it has been
    // unlocked.
    TBitmap* bitmap = s->GetFrameBitmap(frame);
    if (!bitmap) {
        Console_Debug()->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    uint8_t* row = nullptr;
    int pitch = 0;
    uint8_t* pixels = bitmap->Lock(0, &row, &pitch);
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // The swapped copy is a temporary that lives until the end of this statement, so its data
    // stays valid for the whole write.
    write_png_file(name, SwappedForPng(pixels, w, h).data(), w, h);
    bitmap->Unlock(pixels);
    delete bitmap;
}

void Sprite_SaveStrip(int32_t index, const char* name)
{
    const CSprite* s = Sprite_Get(index);
    if (!s) return;
    if (IsVector(s)) return Error_ReportRuntime("sprite_save_strip: not supported for vector sprites", false);
    if (!name || !*name || s->m_frameCount <= 0) return;
    // Computed in 64 bits because the product can exceed an int: 70000 * 40000 is 2800000000,
    // above the limit of 2147483647. The narrowing to int further down relies on the check that
    // follows.
    const int64_t stripWidth = int64_t(s->m_width) * s->m_frameCount;
    // A strip too wide for one image is refused, never wrapped.
    if (!ImageCodec_SizeFits(uint64_t(stripWidth), uint64_t(s->m_height)) || stripWidth > INT32_MAX) {
        Console_Debug()->Output("sprite_save_strip() failed - Missing bitmap data\n");
        return;
    }
    // The loop below indexes m_bitmaps by frame number, so there must be at least as many bitmaps
    // as frames.
    if (!s->HasFrameBitmaps() || s->m_bitmapCount < s->m_frameCount) {
        Console_Debug()->Output("sprite_save_strip() failed - Missing bitmap data\n");
        return;
    }
    const int w = int(stripWidth), h = s->m_height;
    // Starts as opaque black, which is what remains wherever a frame's bitmap is smaller than its
    // cell.
    std::vector<uint32_t> strip(size_t(w) * size_t(h), 0xFF000000u);
    for (int32_t f = 0; f < s->m_frameCount; ++f) {
        const CBitmap32* b = s->m_bitmaps[f];
        // One missing frame abandons the whole strip, and nothing has been written to disk at this
        // point.
        if (!b) {
            Console_Debug()->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        // Clamping to the sprite's size keeps a larger bitmap from spilling into the next frame's
        // cell or past the end of the strip.
        const int bw = std::min(b->GetWidth(), s->m_width), bh = std::min(b->GetHeight(), h);
        // Frames sit side by side, so the index is row start plus cell start plus x. With three
        // frames 32 wide (w = 96), pixel (5, 1) of frame 2 lands at 96 + 64 + 5 = 165.
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) strip[size_t(y) * size_t(w) + size_t(f) * size_t(s->m_width) + size_t(x)] = b->Pixel(x, y);
    }
    write_png_file(name, SwappedForPng(reinterpret_cast<const uint8_t*>(strip.data()), w, h).data(), w, h);
}

void Sprite_SetCollisionMask(int32_t index, bool separate, int32_t bboxMode, int32_t left, int32_t top,
                             int32_t right, int32_t bottom, int32_t kind, uint32_t tolerance)
{
    CSprite* s = Sprite_Get(index);
    if (!s) return;
    if (IsVector(s)) return Error_ReportRuntime("sprite_collision_mask: not supported for vector sprites", false);
    if (s->m_frameCount <= 0) return;
    // Set before the mask is built and left on afterwards, whatever mask kind was asked for.
    s->m_precise = true;
    s->BuildCollisionMask(separate, bboxMode, {left, top, right, bottom}, kind, tolerance);
    // Instances of this sprite are marked because its collision data has just changed under them.
    Sprite_MarkInstancesDirty(index);
}

// False covers both a missing sprite and one that is not a bitmap. Touch rules out the first case
// beforehand, so there false can only mean the kind.
bool Sprite_TouchTextures(int32_t index, bool unload)
{
    const CSprite* s = Sprite_Get(index);
    if (!s || IsVector(s)) return false;
    for (int32_t f = 0; f < s->m_frameCount; ++f) {
        if (unload) TextureHandle_Unload(s->GetFrameTexture(f));
        else TextureHandle_Prefetch(s->GetFrameTexture(f));
    }
    return true;
}

namespace {

// Returns 0 both on success and for an unknown sprite, which is logged; -1 is kept for a sprite of
// an unsupported kind.
int32_t Touch(int32_t index, bool unload, const char* name)
{
    if (!Sprite_Exists(index)) {
        Console_Debug()->Output("%s: Sprite id %d not found\n", name, index);
        return 0;
    }
    // Pending vertices are flushed before any texture is unloaded, since batched quads may still
    // refer to those textures. Prefetching removes nothing and needs no flush.
    if (unload) VertexBatch_Flush();
    if (Sprite_TouchTextures(index, unload)) return 0;
    Console_Debug()->Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
    return -1;
}

} // namespace

int32_t Sprite_Prefetch(int32_t index)
{
    return Touch(index, false, "sprite_prefetch");
}

int32_t Sprite_Flush(int32_t index)
{
    return Touch(index, true, "sprite_flush");
}
