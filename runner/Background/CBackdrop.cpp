/*
 * Holds one background image and draws it through a texture page entry, or through a bare texture
 * id when it has no entry. An entry is either shared with the archive image or made here for a
 * run-time bitmap, and m_ownsEntry tells which may be deleted. Run-time images end up in
 * TakeBitmap, which stores the bitmap, uploads the texture and then builds the entry, in that
 * order because the entry records the texture id. Loading and creating start from Clear, so a
 * later failure leaves an empty background rather than a mixed one.
 */
#include "Background/CBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Archive/PageItemRefs.h"
#include "Debug/Console.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/PageQuad.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TexQuad.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "IO/LoadSave.h"
#include "Platform/BitmapLoader.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"

namespace {

constexpr float DegToRad = 3.1415927f / 180.0f;

bool HasPrefix(const uint8_t* data, size_t size, std::initializer_list<uint8_t> bytes)
{
    // The length is tested first, so data shorter than the prefix is never read past its end.
    if (!data || size < bytes.size()) return false;
    size_t i = 0;
    for (uint8_t b : bytes)
        if (data[i++] != b) return false;
    return true;
}

// The largest side a background may have: the device's largest texture,
// and never past what a 16-bit page entry can describe.
int32_t MaxSide()
{
    // A device that reports 0 gives 32767, one that reports 16384 gives 16384, and one that
    // reports 65536 gives 32767.
    const int device = D3DTexture_MaxSize();
    return device > 0 ? std::min<int32_t>(device, INT16_MAX) : INT16_MAX;
}

// Clamps an asked size, printing the message once; false when even the
// clamped image would be larger than images may be.
bool ClampSize(int32_t* width, int32_t* height)
{
    const int32_t m = MaxSide();
    // Each side is cut on its own: with a limit of 16384, 20000 by 100 becomes 16384 by 100. False
    // means that a cut was made, and the callers then build a plain 0xFF0000 image of the clamped
    // size.
    if (*width > m || *height > m) {
        Console_Debug()->Output(
            "Error creating background: image width or height exceeds maximum texture size of %d\n", m);
        *width = std::min(*width, m);
        *height = std::min(*height, m);
        return false;
    }
    return true;
}

} // namespace

CBackdrop::~CBackdrop()
{
    Clear();
}

void CBackdrop::FreeTexture()
{
    // Id 0 is a real texture and -1 means none, so a second call does nothing.
    if (m_textureId >= 0) TextureList_Free(m_textureId);
    m_textureId = -1;
}

void CBackdrop::FreePageEntry()
{
    if (m_ownsEntry && m_entry) {
        // Unregistered before it is deleted, so the run-time list never holds a dangling pointer.
        // A shared entry skips both steps and is merely forgotten.
        TexturePageItem_UnregisterRuntime(m_entry);
        delete m_entry;
    }
    m_entry = nullptr;
    m_ownsEntry = false;
}

void CBackdrop::Clear()
{
    FreeTexture();
    delete m_bitmap;
    m_bitmap = nullptr;
    FreePageEntry();
    m_width = m_height = 0;
    m_transparent = m_smooth = m_preload = false;
    m_tileWidth = m_tileHeight = 0;
    m_tileWords[0] = m_tileWords[1] = m_tileWords[2] = 0;
    m_framesPerTile = m_tileCount = 0;
    m_frameTime = 0;
    // This points into the archive image, so it is dropped and not freed.
    m_tileData = nullptr;
}

bool CBackdrop::LoadFromArchive(const CArchiveReader& a, size_t record, bool newerFormat)
{
    Clear();
    uint32_t w[5] = {};
    // Words 1 to 3 are the flags and word 4 is the offset of the page entry, where 0 means no
    // image.
    for (size_t k = 0; k < 5; ++k)
        if (!a.Word(record, k, &w[k])) return false;
    // The entry is later used in place through a cast, so the whole of it has to lie inside the
    // archive.
    if (w[4] != 0 && !a.Has(w[4], sizeof(TexturePageItem))) return false;
    Archive_NotePageItem(w[4], "BGND");
    if (newerFormat) {
        uint32_t version = 0;
        // The five words end at byte 20, where the version stands. Eight tile words follow from 24
        // to 55, then the 64-bit frame time at 56 and the tile block at 64.
        if (!a.U32(record + 20, &version)) return false;
        if (version >= 2) {
            uint32_t t[8] = {};
            for (size_t k = 0; k < 8; ++k)
                if (!a.Word(record + 24, k, &t[k])) return false;
            uint64_t frameTime = 0;
            if (!a.U64(record + 56, &frameTime)) return false;
            // The tile block holds one 32-bit word per frame of each tile.
            const uint64_t words = uint64_t(t[6]) * uint64_t(t[5]);
            // The product is formed in 64 bits, where 65536 tiles of 65536 frames do not wrap to
            // 0. Comparing it with a quarter of the length first keeps the multiplication by 4
            // from overflowing.
            if (words > a.Length() / 4 || !a.Has(record + 64, size_t(words) * 4) ||
                !Archive_ClaimCopy(size_t(words) * 4))
                return false;
            // Fields are set only after every check has passed, so a failed load leaves the
            // background as Clear made it.
            m_tileWidth = int32_t(t[0]);
            m_tileHeight = int32_t(t[1]);
            m_tileWords[0] = int32_t(t[2]);
            m_tileWords[1] = int32_t(t[3]);
            m_tileWords[2] = int32_t(t[4]);
            m_framesPerTile = int32_t(t[5]);
            m_tileCount = int32_t(t[6]);
            m_frameTime = int64_t(frameTime);
            m_tileData = a.Base() + record + 64;
        }
    }
    m_transparent = w[1] != 0;
    m_smooth = w[2] != 0;
    m_preload = w[3] != 0;
    if (w[4] != 0) {
        // Entries are shared with the archive image, as sprite frames are.
        m_entry = reinterpret_cast<TexturePageItem*>(const_cast<uint8_t*>(a.Base()) + w[4]);
        // The untrimmed size counts as the background's size. m_ownsEntry is still false from
        // Clear, so the archive image must outlive this pointer.
        m_width = m_entry->Get(TexturePageItem::UntrimmedWidth);
        m_height = m_entry->Get(TexturePageItem::UntrimmedHeight);
    }
    return true;
}

intptr_t CBackdrop::GetTexture() const
{
    // The result is either a pointer or a small id in one integer, and -1 when the background has
    // neither.
    return m_entry ? reinterpret_cast<intptr_t>(m_entry) : intptr_t(m_textureId);
}

// --- Drawing ---

void CBackdrop::Draw(float x, float y)
{
    if (m_entry) PageQuad_Draw(m_entry, x, y);
    else TexQuad_Draw(m_textureId, x, y);
}

void CBackdrop::DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    const float radians = angle * DegToRad;
    if (m_entry) PageQuad_DrawExt(m_entry, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
    else TexQuad_DrawExt(m_textureId, 0, 0, x, y, xscale, yscale, radians, colour, alpha);
}

void CBackdrop::DrawStretched(float x, float y, float width, float height, uint32_t colour, float alpha)
{
    // Width and height are target sizes, not factors: 640 over a background 320 wide gives a scale
    // of 2. The test prevents a division by zero and also means that a negative size draws nothing
    // instead of mirroring.
    if (width <= 0 || height <= 0 || m_width <= 0 || m_height <= 0) return;
    const float xs = width / float(m_width), ys = height / float(m_height);
    if (m_entry) PageQuad_DrawExt(m_entry, 0, 0, x, y, xs, ys, 0, colour, alpha);
    else TexQuad_DrawExt(m_textureId, 0, 0, x, y, xs, ys, 0, colour, alpha);
}

void CBackdrop::DrawPart(float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, uint32_t colour, float alpha)
{
    if (m_entry) PageQuad_DrawPart(m_entry, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    else TexQuad_DrawPart(m_textureId, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
}

void CBackdrop::DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                            float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                            float alpha)
{
    const float radians = angle * DegToRad;
    if (m_entry)
        PageQuad_DrawGeneral(m_entry, left, top, width, height, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                             alpha);
    else
        TexQuad_DrawGeneral(m_textureId, left, top, width, height, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                            alpha);
}

void CBackdrop::DrawTiled(float x, float y, float xscale, float yscale, bool tileX, bool tileY, float areaLeft,
                          float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha)
{
    if (m_entry)
        PageQuad_DrawTiled(m_entry, 0, 0, x, y, xscale, yscale, tileX, tileY, areaLeft, areaTop, areaWidth,
                           areaHeight, colour, alpha);
    else
        TexQuad_DrawTiled(m_textureId, 0, 0, x, y, xscale, yscale, tileX, tileY, areaLeft, areaTop, areaWidth,
                          areaHeight, colour, alpha);
}

// --- Run-time images ---

void CBackdrop::RebuildTexture()
{
    // The old texture goes first, so a background without a bitmap ends up with id -1.
    FreeTexture();
    if (!m_bitmap) return;
    m_textureId = TextureList_CreateFromBitmap32(m_bitmap);
    // Callers have to store m_preload before they get here, or the new texture is not preloaded.
    if (m_preload && m_textureId >= 0) TextureList_Preload(m_textureId);
}

void CBackdrop::MakePageEntry()
{
    // A shared archive entry stays in use; only an owned one is replaced.
    if (m_entry && !m_ownsEntry) return;
    FreePageEntry();
    if (!m_bitmap) return;
    auto* item = new TexturePageItem{};
    // The sizes fit 16 bits because the create functions clamp each side to at most INT16_MAX
    // beforehand.
    const auto w = int16_t(m_bitmap->GetWidth()), h = int16_t(m_bitmap->GetHeight());
    item->Set(TexturePageItem::Width, w);
    item->Set(TexturePageItem::Height, h);
    item->Set(TexturePageItem::CropWidth, w);
    item->Set(TexturePageItem::CropHeight, h);
    item->Set(TexturePageItem::UntrimmedWidth, w);
    item->Set(TexturePageItem::UntrimmedHeight, h);
    // RebuildTexture must have run already, or the entry would name the texture that was just
    // freed.
    item->Set(TexturePageItem::TextureId, int16_t(m_textureId));
    TexturePageItem_RegisterRuntime(item);
    m_entry = item;
    m_ownsEntry = true;
}

// Takes ownership of the bitmap. The old pointer is overwritten without a delete, so Clear has to
// come first. Null is allowed and gives size 0, no texture and no entry.
void CBackdrop::TakeBitmap(CBitmap32* bitmap)
{
    m_bitmap = bitmap;
    m_width = bitmap ? bitmap->GetWidth() : 0;
    m_height = bitmap ? bitmap->GetHeight() : 0;
    RebuildTexture();
    MakePageEntry();
}

void CBackdrop::CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool transparent,
                                 bool smooth, bool preload, bool keepAlpha)
{
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    // The flags are already stored, so bad input gives an empty background that still remembers
    // them.
    if (!pixels || width < 1 || height < 1) return;
    if (!ClampSize(&width, &height)) {
        // An image that is too large is neither scaled nor cropped: its pixels are ignored and a
        // one-colour image takes its place.
        TakeBitmap(new CBitmap32(width, height, 0xFF0000u));
        return;
    }
    BitmapLoader* loader = BitmapLoader_Create(pixels, width, height);
    if (!loader) return;
    auto* bitmap = static_cast<TBitmap*>(loader->GetBitmap(0));
    CBitmap32* image = nullptr;
    if (bitmap) image = keepAlpha ? new CBitmap32(bitmap, transparent, smooth, true)
                                  : CBitmap32::CreateFromBitmap(bitmap, transparent, smooth);
    delete bitmap;
    delete loader;
    // An invalid image is turned into null, which leaves the background empty and lets
    // LoadFromData report failure.
    if (image && !image->IsValid()) {
        delete image;
        image = nullptr;
    }
    TakeBitmap(image);
}

void CBackdrop::CreateFromBitmap(TBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    // The early returns come before CreateFromPixels and its Clear, so an empty image or one that
    // cannot be locked leaves the background unchanged. The image still belongs to the caller.
    if (!image) return;
    const int w = image->GetWidth(), h = image->GetHeight();
    if (w < 1 || h < 1) return;
    uint8_t* row = nullptr;
    int pitch = 0;
    uint8_t* pixels = image->Lock(0, &row, &pitch);
    if (!pixels) return;
    std::vector<uint32_t> copy(size_t(w) * size_t(h));
    // Rows may be padded: at width 3 and pitch 16, each step moves 16 bytes but copies 12. Without
    // a positive pitch the rows are taken as tightly packed.
    const size_t stride = pitch > 0 ? size_t(pitch) : size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&copy[size_t(y) * size_t(w)], pixels + size_t(y) * stride, size_t(w) * 4);
    image->Unlock(pixels);
    CreateFromPixels(copy.data(), w, h, transparent, smooth, preload, keepAlpha);
}

void CBackdrop::CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload)
{
    Clear();
    m_preload = preload;
    if (width < 1 || height < 1) return;
    if (!ClampSize(&width, &height)) colour = 0xFF0000u;
    // Tested after Clear, so a size that is refused here leaves an empty background, not the
    // previous image.
    if (!ImageCodec_SizeFits(uint64_t(width), uint64_t(height))) return;
    TakeBitmap(new CBitmap32(width, height, colour));
}

void CBackdrop::CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                               bool preload)
{
    Clear();
    m_preload = preload;
    if (width < 1 || height < 1) return;
    const bool fits = ClampSize(&width, &height);
    if (!ImageCodec_SizeFits(uint64_t(width), uint64_t(height))) return;
    // The placeholder also has to pass the size test above, since clamping alone does not bound
    // the total.
    if (!fits) return TakeBitmap(new CBitmap32(width, height, 0xFF0000u));
    TakeBitmap(new CBitmap32(width, height, colour1, colour2, kind));
}

void CBackdrop::SetAlphaFrom(const CBackdrop* other)
{
    // A background drawn from an archive page has no bitmap, so it fails here until
    // CopyPageToBitmap has run.
    if (!other || !m_bitmap || !other->m_bitmap) {
        Console_Debug()->Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    m_bitmap->SetAlphaFromBitmap(other->m_bitmap);
    // The texture still shows the old alpha, so it is made anew, and then the entry, because the
    // texture id may have changed.
    RebuildTexture();
    MakePageEntry();
}

void CBackdrop::Assign(const CBackdrop* other)
{
    // Clearing first would wipe the source of a self-assignment.
    if (!other || other == this) return;
    Clear();
    m_width = other->m_width;
    m_height = other->m_height;
    m_transparent = other->m_transparent;
    m_smooth = other->m_smooth;
    m_preload = other->m_preload;
    // A shared entry can be pointed to by both backgrounds, as neither deletes it. An owned one
    // cannot, because the source would free it under the copy, so the copy gets its own bitmap,
    // texture and entry.
    const bool shared = other->m_entry && !other->m_ownsEntry;
    if (shared) m_entry = other->m_entry;
    if (other->m_bitmap) m_bitmap = new CBitmap32(*other->m_bitmap);
    RebuildTexture();
    if (!shared) MakePageEntry();
}

bool CBackdrop::CopyPageToBitmap()
{
    // Only a background that has an entry and no bitmap is converted. Up to the point where the
    // new image is stored, each failure leaves it unchanged.
    if (m_bitmap || !m_entry) return false;
    const TexturePageItem* e = m_entry;
    const int x = e->Get(TexturePageItem::X), y = e->Get(TexturePageItem::Y);
    const int w = e->Get(TexturePageItem::Width), h = e->Get(TexturePageItem::Height);
    PlatformTexture* t = TextureList_GetHandle(e->Get(TexturePageItem::TextureId));
    IGpuDevice* device = GpuDevice_Get();
    if (!t || !device || w <= 0 || h <= 0) return false;
    // This comes before t->texture is looked at, since the texture may not have been created yet.
    D3DTexture_EnsureCreated(t);
    std::vector<uint32_t> rows;
    if (!t->texture || !device->ReadTexture(t->texture, x, y, w, h, rows) || rows.size() < size_t(w) * size_t(h))
        return false;
    // s: how many drawn pixels one stored pixel covers; an entry stored
    // larger than drawn still maps one to one.
    const int s = std::max(1, int(std::trunc(double(e->Get(TexturePageItem::CropWidth)) / double(w))));
    // With a stored width of 256 and a crop width of 512, s is 2: an untrimmed size of 640 by 480
    // gives a bitmap of 320 by 240, and an offset of 10 becomes 5. The lower bound of 1 keeps the
    // bitmap from having an empty side.
    const int bw = std::max(1, e->Get(TexturePageItem::UntrimmedWidth) / s);
    const int bh = std::max(1, e->Get(TexturePageItem::UntrimmedHeight) / s);
    const int ox = e->Get(TexturePageItem::XOffset) / s, oy = e->Get(TexturePageItem::YOffset) / s;
    auto* image = new CBitmap32(bw, bh, 0);
    // The margin around the stored rectangle has no pixels on the page, so it has to be 0, alpha
    // included.
    for (int py = 0; py < bh; ++py)
        for (int px = 0; px < bw; ++px) image->SetPixel(px, py, 0);
    // Rows that would land outside the new image are clipped.
    for (int ry = 0; ry < h; ++ry) {
        const int ty = oy + ry;
        if (ty < 0 || ty >= bh) continue;
        for (int rx = 0; rx < w; ++rx) {
            const int tx = ox + rx;
            if (tx >= 0 && tx < bw) image->SetPixel(tx, ty, rows[size_t(ry) * size_t(w) + size_t(rx)]);
        }
    }
    m_bitmap = image;
    RebuildTexture();
    // The old entry is dropped and not deleted: an owned entry exists only beside a bitmap, and
    // there was none, so this one belongs to the archive image.
    m_entry = nullptr;
    m_ownsEntry = false;
    MakePageEntry();
    // The new entry was given the bitmap's size, so the drawn size is multiplied back: 320 by 240
    // with s = 2 is drawn as 640 by 480 again. The cap keeps the product within 16 bits.
    const int16_t cw = int16_t(std::min(int(INT16_MAX), m_entry->Get(TexturePageItem::CropWidth) * s));
    const int16_t ch = int16_t(std::min(int(INT16_MAX), m_entry->Get(TexturePageItem::CropHeight) * s));
    m_entry->Set(TexturePageItem::CropWidth, cw);
    m_entry->Set(TexturePageItem::CropHeight, ch);
    m_entry->Set(TexturePageItem::UntrimmedWidth, cw);
    m_entry->Set(TexturePageItem::UntrimmedHeight, ch);
    return true;
}

bool CBackdrop::LoadFromData(const char* name, const uint8_t* data, size_t size, bool transparent, bool smooth,
                             bool preload, bool keepAlpha, bool report)
{
    DecodedImage image;
    bool decoded = false;
    // The leading bytes choose the decoder and the file's extension plays no part; the name
    // appears only in the message.
    if (HasPrefix(data, size, {0xFF, 0xD8, 0xFF})) decoded = JPEG_Decode(data, size, image);
    if (!decoded && HasPrefix(data, size, {0x47, 0x49, 0x46, 0x38})) decoded = GIF_Decode(data, size, image);
    if (!decoded && HasPrefix(data, size, {0x89, 0x50, 0x4E, 0x47})) decoded = PNG_Decode(data, size, image, false);
    if (!decoded) {
        if (report) Console_Debug()->Output("Failed to decode background data in %s\n", name ? name : "");
        return false;
    }
    CreateFromPixels(image.pixels.data(), image.width, image.height, transparent, smooth, preload, keepAlpha);
    // CreateFromPixels returns nothing, so the bitmap shows whether it worked. The placeholder for
    // an image that is too large counts as success.
    return m_bitmap != nullptr;
}

bool CBackdrop::LoadFromFile(const char* name, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    // A file that cannot be read or decoded leaves the background as it was.
    size_t size = 0;
    // The save area is asked first, so a file there hides a bundled one of the same name.
    void* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) data = LoadSave_ReadBundleFile(name, &size);
    // Nothing read is a failure the caller hears about.
    if (!data) return false;
    const bool ok =
        LoadFromData(name, static_cast<const uint8_t*>(data), size, transparent, smooth, preload, keepAlpha);
    // The background holds its own pixels by now, so the raw file data is freed whether decoding
    // worked or not.
    MemoryManager_Free(data);
    return ok;
}
