/*
 * Decodes the first image of an in-memory GIF through giflib into 0xAARRGGBB pixels the size of
 * the logical screen. GIF_Decode opens the library on a Source cursor, ReadFirstFrame collects the
 * raster and transparent index, and Fill turns indices into colours at the frame's place on the
 * canvas. Fill uses colour maps that the library owns, so it has to run before DGifCloseFile.
 * GIF_DecodeImage repeats the result as a raw block from the memory manager.
 */
#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size, position;
};

// The read callback giflib pulls its input through. At the end of the data it returns fewer bytes
// than asked, which giflib takes as a read error. position never passes size, so the subtraction
// cannot wrap.
int ReadBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* s = static_cast<Source*>(gif->UserData);
    const size_t n = std::min(size_t(count < 0 ? 0 : count), s->size - s->position);
    std::memcpy(out, s->data + s->position, n);
    s->position += n;
    return int(n);
}

struct Frame {
    GifImageDesc desc{};
    std::vector<GifByteType> raster;
    int transparent = -1;
};

// Reads up to the first image: the graphics-control extensions before it
// (the last one with its transparency bit set names the transparent index)
// and its raster, and nothing after it. The raster is sized only once the
// frame's own size has been checked.
bool ReadFirstFrame(GifFileType* gif, Frame& frame)
{
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
            // giflib puts the length in block[0]; bit 0 of the flags in block[1] says that
            // block[4] holds a transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 && (block[1] & 1)) frame.transparent = block[4];
            // The remaining sub-blocks must be drained until giflib gives null, or the next record
            // type would be read from the middle of the extension.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
        // This copies the descriptor but not its colour map, which stays the library's and goes
        // away with it.
        frame.desc = gif->Image;
        const GifImageDesc& d = frame.desc;
        if (!ImageCodec_SizeFits(uint64_t(d.Width), uint64_t(d.Height))) return false;
        frame.raster.resize(size_t(d.Width) * size_t(d.Height));
        // Interlaced rows arrive in four passes and are written straight to their final place. For
        // a height of 10 the order is 0 8, 4, 2 6, 1 3 5 7 9.
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass)
            for (int y = d.Interlace ? start[pass] : 0; y < d.Height; y += d.Interlace ? step[pass] : 1)
                if (DGifGetLine(gif, frame.raster.data() + size_t(y) * size_t(d.Width), d.Width) == GIF_ERROR)
                    return false;
        return true;
    }
}

bool Fill(const GifFileType* gif, const Frame& frame, DecodedImage& out)
{
    if (!ImageCodec_SizeFits(uint64_t(gif->SWidth), uint64_t(gif->SHeight))) return false;
    const GifImageDesc& d = frame.desc;
    const ColorMapObject* map = gif->SColorMap ? gif->SColorMap : d.ColorMap;
    if (!map || !map->Colors) return false;
    const int w = gif->SWidth, h = gif->SHeight;
    out.width = w, out.height = h;
    // Pixels the frame does not cover stay transparent.
    out.pixels.assign(size_t(w) * size_t(h), 0);
    // The frame is clipped to the canvas: left 6 and width 8 on a canvas 10 wide cover columns 6
    // to 9. The sums are 64-bit so that they cannot overflow, and a frame wholly outside gives
    // empty loops.
    const int x0 = std::max(0, d.Left), y0 = std::max(0, d.Top);
    const int x1 = int(std::min<int64_t>(w, int64_t(d.Left) + d.Width));
    const int y1 = int(std::min<int64_t>(h, int64_t(d.Top) + d.Height));
    for (int y = y0; y < y1; ++y) {
        const GifByteType* src = frame.raster.data() + size_t(y - d.Top) * size_t(d.Width);
        uint32_t* dst = out.pixels.data() + size_t(y) * size_t(w);
        for (int x = x0; x < x1; ++x) {
            const int index = src[x - d.Left];
            // Skipped pixels keep the 0 from the assign above; an index beyond the colour map is
            // skipped too, so Colors is not read past its end.
            if (index >= map->ColorCount || index == frame.transparent) continue;
            const GifColorType& c = map->Colors[index];
            dst[x] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
    }
    return true;
}

} // namespace

bool GIF_Decode(const void* bytes, size_t size, DecodedImage& out)
{
    if (!bytes) return false;
    Source source{static_cast<const uint8_t*>(bytes), size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadBytes, &error);
    if (!gif) return false;
    DecodedImage image;
    Frame frame;
    // Fill needs the raster and descriptor, so it is tried only after a complete read. The close
    // below runs whichever way this goes.
    const bool ok = ReadFirstFrame(gif, frame) && Fill(gif, frame, image);
    DGifCloseFile(gif, &error);
    if (ok) out = std::move(image);
    return ok;
}

uint32_t* GIF_DecodeImage(const void* bytes, size_t size, int* width, int* height)
{
    DecodedImage image;
    if (!GIF_Decode(bytes, size, image)) return nullptr;
    // The block holds width x height pixels of four bytes and passes to the caller. On a failed
    // decode, width and height are not written.
    auto* block = static_cast<uint32_t*>(
        MemoryManager_Alloc(image.pixels.size() * 4, "Files/Graphics_API/GIF_Main", 0, false));
    std::copy(image.pixels.begin(), image.pixels.end(), block);
    *width = image.width, *height = image.height;
    return block;
}
