/*
 * Moves pixels from texture records to the device. D3DTexture_EnsureCreated runs when a texture is
 * bound and, in on-demand mode, has SetupD3DTexture build the device texture from the kept source
 * or the pixel copy. D3DTexture_Unload drops that device texture but keeps the record, so the next
 * binding can rebuild it. Uploads write the pixel copy first and send from it, which keeps both in
 * step. Before a device texture is released, whatever still refers to the record is told to forget
 * it.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/PlatformTexture_Internal.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "Host/Host_Memory.h"
#include "Platform/MemoryManager.h"

namespace {

// Sends a rectangle of the pixel copy to the device texture.
bool SendRect(PlatformTexture* t, int x, int y, int w, int h)
{
    IGpuDevice* device = GpuDevice_Get();
    if (t->format == 11) {
        // The upload call takes no row length, so the rectangle's rows are packed together first.
        std::vector<uint16_t> rows(size_t(w) * size_t(h));
        for (int r = 0; r < h; ++r)
            std::memcpy(&rows[size_t(r) * size_t(w)], t->pixels + (size_t(y + r) * size_t(t->width) + size_t(x)) * 2,
                        size_t(w) * 2);
        return device->UploadTexture16(t->texture, x, y, w, h, rows.data());
    }
    // Rows of full width already lie one after another in the copy and can be sent without
    // packing.
    if (x == 0 && w == t->width)
        return device->UploadTexture(t->texture, 0, y, w, h,
                                     reinterpret_cast<const uint32_t*>(t->pixels) + size_t(y) * size_t(t->width));
    // In a texture 4 wide, a rectangle at x 1, y 1 starts at byte (1 * 4 + 1) * 4 = 20, and each
    // further row starts 16 bytes later.
    std::vector<uint32_t> rows(size_t(w) * size_t(h));
    for (int r = 0; r < h; ++r)
        std::memcpy(&rows[size_t(r) * size_t(w)], t->pixels + (size_t(y + r) * size_t(t->width) + size_t(x)) * 4,
                    size_t(w) * 4);
    return device->UploadTexture(t->texture, x, y, w, h, rows.data());
}

// The block must hold the record's full width times height in the record's format, as no length is
// checked here.
bool SendPixels(PlatformTexture* t, const uint8_t* pixels)
{
    IGpuDevice* device = GpuDevice_Get();
    if (t->format == 11)
        return device->UploadTexture16(t->texture, 0, 0, t->width, t->height, reinterpret_cast<const uint16_t*>(pixels));
    return device->UploadTexture(t->texture, 0, 0, t->width, t->height, reinterpret_cast<const uint32_t*>(pixels));
}

bool IsRaw(const PlatformTexture* t)
{
    return t->source && t->sourceSize >= 16 && std::memcmp(t->source, "RAW ", 4) == 0;
}

bool IsPng(const PlatformTexture* t)
{
    return t->source && t->sourceSize >= 4 && t->source[0] == 0x89 && std::memcmp(t->source + 1, "PNG", 3) == 0;
}

// Makes the device texture when the image's size is known and sends its rows
// a band at a time: a PNG's bands as they are decoded, so a texture page
// never needs a whole-image block beside the texture, or a whole decoded
// image as one band. Rows and columns past the record's size are left out.
class CTextureBands final : public IPngBandSink {
public:
    explicit CTextureBands(PlatformTexture* t) : m_t(t) {}

    // Must run before Rows, which depends on the limits and the texture set here. The texture has
    // the record's size, not the image's; false means the device gave none.
    bool Begin(int width, int height) override
    {
        m_width = width;
        m_columns = std::min(width, m_t->width);
        m_rows = std::min(height, m_t->height);
        m_t->texture = GpuDevice_Get()->CreateTextureOfFormat(m_t->width, m_t->height, false, 6);
        if (!m_t->texture) OutputConsoleOutput("SetupD3DTexture failed - %08x\n", 0u);
        return m_t->texture != 0;
    }

    void Rows(int first, int count, const uint32_t* pixels) override
    {
        // Cuts the band at the last row kept: with 100 rows, a band of 16 from row 96 sends 4, and
        // one from row 112 comes out negative and is skipped.
        count = std::min(count, m_rows - first);
        if (count <= 0 || m_columns <= 0) return;
        IGpuDevice* device = GpuDevice_Get();
        if (m_columns == m_width) {
            device->UploadTexture(m_t->texture, 0, first, m_columns, count, pixels);
            return;
        }
        // For an image wider than the record, the start of each row is packed into a buffer that
        // is reused from band to band.
        m_clipped.resize(size_t(m_columns) * size_t(count));
        for (int r = 0; r < count; ++r)
            std::memcpy(&m_clipped[size_t(r) * size_t(m_columns)], pixels + size_t(r) * size_t(m_width),
                        size_t(m_columns) * 4);
        device->UploadTexture(m_t->texture, 0, first, m_columns, count, m_clipped.data());
    }

private:
    PlatformTexture* m_t;
    int m_width = 0, m_columns = 0, m_rows = 0;
    std::vector<uint32_t> m_clipped;
};

// A texture page of the game whose image cannot be decoded is named.
void ReportDamagedPage(const PlatformTexture* t)
{
    if (t->page >= 0) OutputConsoleOutput("Texture page %d cannot be drawn: its image data is damaged\n", t->page);
}

} // namespace

// Makes the device texture if there is none yet, trying in turn PNG bands, a whole decoded image,
// and last RAW data, the pixel copy or an empty render target. False means that no device texture
// was made.
bool SetupD3DTexture(PlatformTexture* t)
{
    if (!t) return false;
    IGpuDevice* device = GpuDevice_Get();
    if (t->texture) return true;
    if (IsPng(t) && !device->DropsPixels() && TextureGlobalScale_Get() < 2) {
        CTextureBands bands(t);
        if (PNG_DecodeInBands(t->source, t->sourceSize, bands)) {
            // The image is read again only when the texture is next dropped
            // and remade: its bytes in the archive need not stay resident.
            if (!t->ownsSource) Host_ReleaseFilePages(t->source, t->sourceSize);
            return true;
        }
        // An image found broken part way leaves no texture behind.
        if (t->texture) device->ReleaseTexture(t->texture);
        t->texture = 0;
        ReportDamagedPage(t);
        return false;
    }
    if (t->source && !IsRaw(t)) {
        DecodedImage image;
        // A device that drops pixels needs no decoding, but its texture is still made at the
        // record's size.
        if (!device->DropsPixels() && !Image_Decode(t->source, t->sourceSize, image, true)) {
            ReportDamagedPage(t);
            return false;
        }
        // The whole image as one band: the record keeps the size it was
        // described with, and the image fills what it covers.
        CTextureBands texture(t);
        if (!texture.Begin(image.width, image.height)) return false;
        texture.Rows(0, image.height, image.pixels.data());
        return true;
    }
    // With nothing to fill it from, the record is an on-demand render target, which
    // D3DTexture_Create leaves without pixels.
    const bool target = !t->source && !t->pixels;
    t->texture = device->CreateTextureOfFormat(t->width, t->height, target, t->format);
    if (!t->texture) {
        OutputConsoleOutput("SetupD3DTexture failed - %08x\n", 0u);
        return false;
    }
    if (IsRaw(t)) {
        int w = 0, h = 0, code = 0;
        uint8_t* converted = PlatformTexture_ConvertRaw(t->source, t->sourceSize, &w, &h, &code);
        // SendPixels reads as many pixels as the record's size calls for, so a block of another
        // size must not be sent.
        if (converted && w == t->width && h == t->height) SendPixels(t, converted);
        MemoryManager_Free(converted);
    } else if (t->pixels) {
        SendPixels(t, t->pixels);
    }
    return true;
}

void D3DTexture_EnsureCreated(PlatformTexture* texture)
{
    if (!texture) return;
    // Marked at each binding, even if the texture exists already, or D3DTexture_UnloadUnused would
    // drop textures still in use.
    PlatformTexture_MarkUsed(texture);
    // A deferred texture bound before it was written reads as zeros.
    if ((texture->flags & PlatformTexture_Deferred) && !D3DTexture_Allocate(texture)) return;
    // A failure is not reported to the caller; the texture just stays 0 and the next call tries
    // again.
    if (D3DTexture_IsOnDemand() && !texture->texture) SetupD3DTexture(texture);
}

void D3DTexture_Prefetch(PlatformTexture* texture)
{
    D3DTexture_EnsureCreated(texture);
}

bool D3DTexture_Upload(PlatformTexture* t, int level, int width, int height, const void* pixels)
{
    if (!t || !t->pixels || !pixels || level != 0 || width < 0 || height < 0) return false;
    const auto* in = static_cast<const uint8_t*>(pixels);
    if (t->format == 11) {
        const size_t bytes = std::min(size_t(width) * size_t(height) * 2, t->pixelBytes);
        std::memcpy(t->pixels, in, bytes);
    } else {
        // Clipped to the smaller of image and record. Source rows are stepped by the given width
        // and the copy's rows by the record's, so the two may differ.
        const int rows = std::min(height, t->height), columns = std::min(width, t->width);
        for (int r = 0; r < rows; ++r)
            std::memcpy(t->pixels + size_t(r) * size_t(t->width) * 4, in + size_t(r) * size_t(width) * 4,
                        size_t(columns) * 4);
    }
    if (!t->texture) {
        // The pixel copy has just been written, so building the texture sends it as well.
        if (D3DTexture_IsOnDemand()) return SetupD3DTexture(t);
        return false;
    }
    return SendPixels(t, t->pixels);
}

bool D3DTexture_UpdateRect(PlatformTexture* t, int x, int y, int width, int height)
{
    if (!t || !t->pixels) return false;
    // Not a failure: the changed pixels are in the copy and go along when the texture is made.
    if (!t->texture) return true;
    int left = std::max(x, 0), top = std::max(y, 0);
    // Added in 64 bits so that a huge width cannot overflow. With x -5 and width 20, left is 0 and
    // right is 15, so 15 columns are sent.
    const int right = int(std::min<int64_t>(int64_t(x) + width, t->width));
    const int bottom = int(std::min<int64_t>(int64_t(y) + height, t->height));
    if (right <= left || bottom <= top) return true;
    return SendRect(t, left, top, right - left, bottom - top);
}

void D3DTexture_Unload(PlatformTexture* t)
{
    // Outside on-demand mode nothing would rebuild the texture at the next binding, so it is kept.
    if (!t || !D3DTexture_IsOnDemand()) return;
    VertexBatch_ForgetTexture(t);
    RenderTarget_Forget(t);
    if (t->texture) GpuDevice_Get()->ReleaseTexture(t->texture);
    t->texture = 0;
}

void D3DTexture_Free(PlatformTexture* t)
{
    if (!t) return;
    VertexBatch_ForgetTexture(t);
    // A surface that is saved as a target to return to stays whole; the caller gets an error and
    // the record remains valid.
    if (RenderTarget_IsSaved(t)) {
        Error_ReportRuntime("Cannot free this surface - call surface_reset_target before calling surface_free\n",
                            false);
        return;
    }
    RenderTarget_Forget(t);
    // Waiting stages hold plain pointers, and the next draw would otherwise bind a freed record.
    PlatformTexture_ForgetStages(t);
    if (t->texture) GpuDevice_Get()->ReleaseTexture(t->texture);
    t->texture = 0;
    PlatformTexture_FreeRecord(t);
}
