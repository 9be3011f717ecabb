/*
 * Makes texture records in several ways and links them into one list that the use-span code walks.
 * Normally a record gets its device texture at once, with sides padded to powers of two for
 * textures made from a size or from plain pixels. In on-demand mode the record keeps the exact
 * size and usually just a pixel copy or the source bytes, from which SetupD3DTexture builds the
 * device texture later. Deferred records hold a size and nothing else until D3DTexture_Allocate
 * runs. PlatformTexture_FreeRecord ends a record's life once its device texture has been released.
 */
#include <algorithm>
#include <cstring>

#include "Archive/GameArchive.h"
#include "Debug/Console.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/PlatformTexture_Internal.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "Platform/MemoryManager.h"

namespace {

const char* const kSource = "Files/Graphics/PlatformTexture";
// The list of every texture record (newest first) and whether textures are
// made only when first drawn.
struct TextureRecordsState {
    PlatformTexture* first = nullptr;
    bool onDemand = false;
};

TextureRecordsState s_records;

constexpr uint32_t kRawMagic = 0x20574152;  // "RAW "
constexpr size_t kRawHeader = 16;

// Built byte by byte, so the block may lie at any alignment: the bytes 52 41 57 20 give
// 0x20574152.
uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Format 11 is the 16-bit one; any other code is counted as 32-bit.
int BytesPerPixel(int format)
{
    return format == 11 ? 2 : 4;
}

// The next power of two, so 300 gives 512 and 512 stays 512. A size at or over the maximum gives
// the maximum, which can be smaller than what was asked for.
int Padded(int size, int maximum)
{
    if (size >= maximum) return maximum;
    int p = 1;
    while (p < size) p *= 2;
    return p;
}

// The new record goes in at the head, and the old head must point back to it or
// PlatformTexture_Unlink could not close the gap. Pool flag, pixels and device texture are left to
// the caller.
PlatformTexture* NewRecord(int width, int height, int format)
{
    auto* t = new PlatformTexture;
    t->width = width, t->height = height, t->format = format, t->levels = 1;
    t->next = s_records.first;
    if (s_records.first) s_records.first->prev = t;
    s_records.first = t;
    return t;
}

// Textures live in the device's memory; the pool bit tells the device
// kind the texture was made for (render targets: the default pool).
uint32_t PoolFlag(bool renderTarget)
{
    return renderTarget ? PlatformTexture_DefaultPool : PlatformTexture_ManagedPool;
}

bool IsKeptElsewhere(const void* data)
{
    const auto a = reinterpret_cast<uintptr_t>(data), start = reinterpret_cast<uintptr_t>(GameArchive_Get().image);
    // Subtracting the start before comparing with the length avoids an end address that could wrap
    // around.
    return BuiltinImages_Contains(data) || (GameArchive_Get().image && a >= start && a - start < GameArchive_Get().length);
}

// Keeps the source of an on-demand texture: data of the archive or of the
// built-in images are used where they lie, anything else is copied, so the
// texture never points into a block its creator frees.
void KeepSource(PlatformTexture* t, const void* data, size_t size)
{
    if (IsKeptElsewhere(data)) {
        t->source = static_cast<const uint8_t*>(data);
    } else {
        auto* copy = static_cast<uint8_t*>(MemoryManager_Alloc(size, kSource, 0, false));
        std::memcpy(copy, data, size);
        t->source = copy;
        // This flag is what later lets PlatformTexture_FreeRecord free the source; data used in
        // place must never have it set.
        t->ownsSource = true;
    }
    t->sourceSize = size;
}

PlatformTexture* FromDecoded(const DecodedImage& image, int format)
{
    (void)format;  // decoded images are 32-bit; one level, never compressed
    IGpuDevice* device = GpuDevice_Get();
    // The record gets neither a source nor a pixel copy, so D3DTexture_Upload and
    // D3DTexture_UpdateRect refuse it later.
    PlatformTexture* t = NewRecord(image.width, image.height, 6);
    t->texture = device->CreateTextureOfFormat(image.width, image.height, false, 6);
    t->flags |= PoolFlag(false);
    // When the upload fails the device texture is given back, but the record is still returned
    // with texture 0.
    if (t->texture && !device->UploadTexture(t->texture, 0, 0, image.width, image.height, image.pixels.data())) {
        device->ReleaseTexture(t->texture);
        t->texture = 0;
    }
    return t;
}

} // namespace

// The RAW block's pixels as the device takes them, in a new block. Kind 0
// pixels are stored blue first, as the device's 0xAARRGGBB words lie in
// memory; kind 1 reverses the four 4-bit fields of each pixel. The block
// itself is never changed, so every texture made from it reads the same
// colours.
uint8_t* PlatformTexture_ConvertRaw(const uint8_t* data, size_t size, int* width, int* height, int* format)
{
    if (!data || size < kRawHeader || Word(data) != kRawMagic) return nullptr;
    const uint32_t w = Word(data + 4), h = Word(data + 8), kind = Word(data + 12);
    // The size check has to come before the multiplication below, since two arbitrary 32-bit sides
    // times 4 can exceed 64 bits.
    if (kind > 1 || w == 0 || h == 0 || !ImageCodec_SizeFits(w, h)) return nullptr;
    const uint64_t bytes = uint64_t(w) * h * (kind == 0 ? 4 : 2);
    // The header length was checked above, so this subtraction cannot wrap. Bytes after the pixels
    // are allowed and ignored.
    if (bytes > size - kRawHeader) return nullptr;
    auto* out = static_cast<uint8_t*>(MemoryManager_Alloc(size_t(bytes), kSource, 0, false));
    const uint8_t* in = data + kRawHeader;
    if (kind == 0) {
        std::memcpy(out, in, size_t(bytes));
    } else {
        for (size_t i = 0; i < bytes; i += 2) {
            const uint16_t v = uint16_t(in[i] | in[i + 1] << 8);
            // The lowest field moves to the top and so on: 0x1234 becomes 0x4000 + 0x0300 + 0x0020
            // + 0x0001 = 0x4321.
            const uint16_t r = uint16_t((v & 0xF) << 12 | (v & 0xF0) << 4 | (v & 0xF00) >> 4 | (v & 0xF000) >> 12);
            out[i] = uint8_t(r), out[i + 1] = uint8_t(r >> 8);
        }
    }
    *width = int(w), *height = int(h), *format = kind == 0 ? 6 : 11;
    // The caller owns the block and returns it with MemoryManager_Free.
    return out;
}

int D3DTexture_MaxSize()
{
    const GpuCaps caps = GpuDevice_Get()->Caps();
    // One limit serves both sides, so it is the smaller of the two; a device that reports none
    // gets 8192.
    const int m = std::min(caps.maxTextureWidth, caps.maxTextureHeight);
    return m > 0 ? m : 8192;
}

void D3DTexture_SetOnDemand(bool onDemand)
{
    // Changes the mode for later calls only; records that already exist keep the storage they
    // have.
    s_records.onDemand = onDemand;
}

bool D3DTexture_IsOnDemand()
{
    return s_records.onDemand;
}

PlatformTexture* D3DTexture_First()
{
    return s_records.first;
}

void PlatformTexture_Unlink(PlatformTexture* t)
{
    // A record without a predecessor is either the head or not in the list at all. Because both
    // links are cleared at the end, unlinking twice does nothing the second time.
    if (t->prev) t->prev->next = t->next;
    else if (s_records.first == t) s_records.first = t->next;
    if (t->next) t->next->prev = t->prev;
    t->prev = t->next = nullptr;
}

PlatformTexture* D3DTexture_Create(int width, int height, int levels, uint32_t flags, int format)
{
    (void)levels;  // one level
    if (width < 1 || height < 1) return nullptr;
    const bool target = (flags & PlatformTexture_RenderTargetFlag) != 0;
    int w = width, h = height;
    // Render targets and on-demand textures keep the exact size asked for.
    if (!target && !s_records.onDemand) {
        const int maximum = D3DTexture_MaxSize();
        w = Padded(width, maximum), h = Padded(height, maximum);
    }
    const int bpp = BytesPerPixel(format);
    if (!ImageCodec_SizeFits(uint64_t(w), uint64_t(h))) return nullptr;
    PlatformTexture* t = NewRecord(w, h, format);
    t->renderTarget = target;
    // An on-demand render target has no pixel copy. SetupD3DTexture relies on this: a record with
    // neither source nor pixels is made as a render target.
    if (!(target && s_records.onDemand)) {
        t->pixelBytes = size_t(w) * size_t(h) * size_t(bpp);
        // The block is 16 bytes longer than pixelBytes, which counts just the pixels and is the
        // limit for 16-bit uploads.
        t->pixels = static_cast<uint8_t*>(MemoryManager_Alloc(t->pixelBytes + 16, kSource, 0, true));
    }
    t->flags |= PoolFlag(target);
    if (s_records.onDemand) return t;
    t->texture = GpuDevice_Get()->CreateTextureOfFormat(w, h, target, format);
    if (!t->texture) {
        OutputConsoleOutput("CreateTexture failed - %08x\n", 0u);
        // Callers treat the texture as missing: nothing is left behind.
        MemoryManager_Free(t->pixels);
        PlatformTexture_Unlink(t);
        delete t;
        return nullptr;
    }
    return t;
}

// Settles the size as D3DTexture_Create does for an ordinary texture, but takes no pixel memory
// and makes no device texture yet.
PlatformTexture* D3DTexture_CreateDeferred(int width, int height, int format)
{
    if (width < 1 || height < 1) return nullptr;
    int w = width, h = height;
    if (!s_records.onDemand) {
        const int maximum = D3DTexture_MaxSize();
        w = Padded(width, maximum), h = Padded(height, maximum);
    }
    if (!ImageCodec_SizeFits(uint64_t(w), uint64_t(h))) return nullptr;
    PlatformTexture* t = NewRecord(w, h, format);
    t->flags |= PoolFlag(false) | PlatformTexture_Deferred;
    return t;
}

bool D3DTexture_Allocate(PlatformTexture* t)
{
    if (!t) return false;
    // For a record that is not deferred the answer is simply whether it has a pixel copy to write
    // to.
    if (!(t->flags & PlatformTexture_Deferred)) return t->pixels != nullptr;
    const size_t bytes = size_t(t->width) * size_t(t->height) * size_t(BytesPerPixel(t->format));
    auto* pixels = static_cast<uint8_t*>(MemoryManager_Alloc(bytes + 16, kSource, 0, true));
    if (!pixels) return false;
    if (!s_records.onDemand) {
        t->texture = GpuDevice_Get()->CreateTextureOfFormat(t->width, t->height, false, t->format);
        if (!t->texture) {
            OutputConsoleOutput("CreateTexture failed - %08x\n", 0u);
            MemoryManager_Free(pixels);
            return false;
        }
    }
    // The record changes only after everything has succeeded, so a failed call leaves it deferred
    // and it can be tried again.
    t->pixels = pixels, t->pixelBytes = bytes;
    t->flags &= ~uint32_t(PlatformTexture_Deferred);
    return true;
}

PlatformTexture* D3DTexture_CreateFromPixels(const uint32_t* pixels, int width, int height, PlatformImageInfo* info)
{
    int w = width, h = height;
    if (!s_records.onDemand) {
        const int maximum = D3DTexture_MaxSize();
        w = Padded(width, maximum), h = Padded(height, maximum);
    }
    // The caller is told the padded size, so a 300 x 200 image is reported as 512 x 256 when the
    // device allows it.
    if (info) *info = {w, h, 32, 6};
    PlatformTexture* t = D3DTexture_Create(w, h, 1, 0, 6);
    // The unpadded width is passed as the row length, which puts the image in the top left corner.
    // In on-demand mode this upload also makes the device texture right away.
    if (t) D3DTexture_Upload(t, 0, width, height, pixels);
    return t;
}

PlatformTexture* D3DTexture_CreateFromData(const void* data, size_t size, PlatformImageInfo* info, int format)
{
    PlatformImageInfo none;
    if (!info) info = &none;
    *info = {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The PNG test below reads the first four bytes.
    if (!bytes || size < 4) return nullptr;

    if (size >= kRawHeader && Word(bytes) == kRawMagic) {
        int w = 0, h = 0, code = 0;
        // Converted in on-demand mode too, because that checks the block and yields its size; the
        // pixels are then dropped, and SetupD3DTexture converts the kept source again.
        uint8_t* converted = PlatformTexture_ConvertRaw(bytes, size, &w, &h, &code);
        if (!converted) return nullptr;
        *info = {w, h, code == 6 ? 32 : 16, code};
        PlatformTexture* t = nullptr;
        if (s_records.onDemand) {
            t = NewRecord(w, h, code);
            t->flags |= PoolFlag(false);
            KeepSource(t, data, size);
        } else {
            t = D3DTexture_Create(w, h, 1, 0, code);
            if (t) D3DTexture_Upload(t, 0, w, h, converted);
        }
        MemoryManager_Free(converted);
        return t;
    }

    if (s_records.onDemand) {
        int w = -1, h = -1;
        const bool png = bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0;
        if (png) {
            if (!PNG_ReadSize(data, size, &w, &h, true)) {
                OutputConsoleOutput("an error occured\n");
                // A PNG whose size cannot be read still gives a 1 x 1 record, while other
                // undecodable images give null.
                w = h = 1;
            }
        } else {
            // Other image kinds are decoded here just to learn their size. The pixels are thrown
            // away, and the kept source is decoded again when the texture is made.
            DecodedImage image;
            if (!Image_Decode(data, size, image, true)) return nullptr;
            w = image.width, h = image.height;
        }
        PlatformTexture* t = NewRecord(w, h, 6);
        t->flags |= PoolFlag(false);
        KeepSource(t, data, size);
        *info = {w, h, 32, 6};
        return t;
    }

    DecodedImage image;
    if (!Image_Decode(data, size, image, false)) return nullptr;
    *info = {image.width, image.height, 32, 6};
    return FromDecoded(image, format);
}

void PlatformTexture_FreeRecord(PlatformTexture* t)
{
    MemoryManager_Free(t->pixels);
    if (t->ownsSource) MemoryManager_Free(const_cast<uint8_t*>(t->source));
    PlatformTexture_Unlink(t);
    delete t;
}
