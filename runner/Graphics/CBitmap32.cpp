/*
 * Holds a 32-bit image in one block of its own, rows packed without padding, and builds it from a
 * flat colour, a gradient, another image or a platform bitmap. Most operations do nothing until a
 * successful build has set m_valid. Background removal clears the alpha of one key colour and then
 * repairs the colours of the cleared pixels. Edge smoothing comes after it, because it looks for
 * the pixels that were cleared.
 */
#include "Graphics/CBitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Graphics_API/Colour_Pack.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"

namespace {

const char* const kSource = "Files/Graphics/Graphics_Bitmap32";

// Swaps the lowest and third bytes and sets full alpha: 0x112233 becomes 0xFF332211.
uint32_t Opaque(uint32_t engineColour)
{
    return 0xFF000000u | (engineColour & 0xFF) << 16 | (engineColour & 0xFF00) | (engineColour >> 16 & 0xFF);
}

} // namespace

// Frees the current pixels first, so a caller that still needs them must detach them, as Resize
// does. Sizes must not be negative, since size_t would make them huge; an area of zero leaves
// m_pixels null. m_valid is left to the caller.
void CBitmap32::Allocate(int width, int height)
{
    MemoryManager_Free(m_pixels);
    m_width = width, m_height = height;
    m_bytes = size_t(width) * size_t(height) * 4;
    m_pixels = m_bytes ? static_cast<uint32_t*>(MemoryManager_Alloc(m_bytes, kSource, 0, true)) : nullptr;
}

CBitmap32::CBitmap32(int width, int height, uint32_t colour)
{
    Allocate(std::max(width, 1), std::max(height, 1));
    std::fill(m_pixels, m_pixels + size_t(m_width) * size_t(m_height), Opaque(colour));
    m_valid = true;
}

CBitmap32::CBitmap32(const CBitmap32& other)
{
    Assign(other);
}

CBitmap32::CBitmap32(const CBitmap32& other, int x, int y, int width, int height)
{
    // A rectangle reaching outside the source returns before anything is allocated or marked
    // valid. The sums are made in 64 bits so that a large x + width cannot overflow past the
    // check.
    if (!other.m_valid || x < 0 || y < 0 || width < 0 || height < 0 || int64_t(x) + width > other.m_width ||
        int64_t(y) + height > other.m_height)
        return;
    Allocate(width, height);
    for (int row = 0; row < height; ++row)
        std::memcpy(m_pixels + size_t(row) * size_t(width),
                    other.m_pixels + size_t(y + row) * size_t(other.m_width) + size_t(x), size_t(width) * 4);
    m_valid = true;
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth)
{
    FromBitmap(bitmap, false);
    ApplyFlags(removeBackground, smooth);
}

CBitmap32::CBitmap32(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha)
{
    // Keeping alpha needs the source's own pixels, so this path skips the conversion copy and
    // accepts format 7 alone. The other path builds a temporary, copies it and deletes it.
    if (keepAlpha) {
        FromBitmap(bitmap, true);
        ApplyFlags(removeBackground, smooth);
        return;
    }
    CBitmap32* made = CreateFromBitmap(bitmap, removeBackground, smooth);
    if (made) Assign(*made);
    delete made;
}

// The caller owns the result, which is never null: a null bitmap gives a default-constructed
// object. Formats other than 6 and 7 go through a local copy, which may die here because the
// constructor has taken its pixels by then.
CBitmap32* CBitmap32::CreateFromBitmap(TBitmap* bitmap, bool removeBackground, bool smooth)
{
    if (!bitmap) return new CBitmap32;
    const int format = bitmap->GetFormat();
    if (format == 6 || format == 7) return new CBitmap32(static_cast<IBitmap*>(bitmap), removeBackground, smooth);
    TBitmap copy;
    copy.CopyFrom(bitmap);
    return new CBitmap32(static_cast<IBitmap*>(&copy), removeBackground, smooth);
}

void CBitmap32::FromBitmap(IBitmap* bitmap, bool keepAlpha)
{
    if (!bitmap) return;
    const int format = bitmap->GetFormat(), w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // Format 6 has three bytes a pixel and so no alpha to keep; it is refused when keepAlpha is
    // set. A refused bitmap leaves this object unchanged.
    if ((format != 7 && (keepAlpha || format != 6)) || w < 0 || h < 0) return;
    uint8_t* row = nullptr;
    int pitch = 0;
    // Tries a lock before allocating; a failure is accepted only when there are no pixels to read.
    if (!bitmap->Lock(0, &row, &pitch) && w * h > 0) return;
    Allocate(w, h);
    const int step = format == 6 ? 3 : 4;
    for (int y = 0; y < h; ++y) {
        bitmap->Lock(y, &row, &pitch);
        uint32_t* out = m_pixels + size_t(y) * size_t(w);
        if (keepAlpha) {
            std::memcpy(out, row, size_t(w) * 4);
            continue;
        }
        // Bytes 10 20 30 (hex) become 0xFF302010. A fourth byte, if present, is skipped and alpha
        // is forced to full.
        for (int x = 0; x < w; ++x, row += step)
            out[x] = 0xFF000000u | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
    }
    bitmap->Unlock(nullptr);
    m_valid = true;
}

void CBitmap32::ApplyFlags(bool removeBackground, bool smooth)
{
    // Smoothing depends on removal: asked for alone, it has no effect.
    if (!removeBackground) return;
    RemoveBackground();
    if (smooth) SmoothEdges();
}

// Each kind turns a pixel's position into a blend factor t between the two colours. An unknown
// kind leaves the opaque black fill, and a size below 1 gives a single black pixel because the
// loops never run.
CBitmap32::CBitmap32(int width, int height, uint32_t colour1, uint32_t colour2, int kind)
{
    const int w = width, h = height;
    Allocate(std::max(w, 1), std::max(h, 1));
    std::fill(m_pixels, m_pixels + size_t(m_width) * size_t(m_height), 0xFF000000u);
    m_valid = true;
    auto put = [&](int x, int y, double t) { SetPixel(x, y, Opaque(Colour_Lerp(colour1, colour2, t))); };
    const double half = std::min(w, h) * 0.5;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            switch (kind) {
            case 0: put(x, y, double(x) / w); break;
            case 1: put(x, y, double(y) / h); break;
            // Distance to the nearest edge over half the shorter side: in an 8 x 8 image t runs
            // from 0 at the border to 0.75 in the middle.
            case 2: put(x, y, std::min({x, w - 1 - x, y, h - 1 - y}) / half); break;
            case 3: {
                // Ring i paints the pixels inside the ellipse inset by i; the
                // ellipses nest, so a pixel's colour is that of the last ring
                // holding it, found by a binary search over the rings.
                auto inside = [&](int i) {
                    // Passing this check means w and h both exceed 2 * i, so neither divisor below
                    // can be zero.
                    if (y < i || y >= h - i || x < i || x >= w - i) return false;
                    const double dx = (x - w * 0.5) / ((w - 2.0 * i) * 0.5);
                    const double dy = (y - h * 0.5) / ((h - 2.0 * i) * 0.5);
                    return dx * dx + dy * dy <= 1.0;
                };
                int lo = -1, hi = int(std::ceil(half));  // inside(lo) holds (or lo is -1), hi is past the rings
                // For pixel (4, 4) of an 8 x 8 image, lo goes -1, 1, 2, 3 while hi stays 4, giving
                // t = 0.75. A corner pixel lies in no ring, keeps lo at -1 and gets t = 0.
                while (hi - lo > 1) {
                    const int mid = (lo + hi) / 2;
                    if (inside(mid)) lo = mid;
                    else hi = mid;
                }
                put(x, y, lo < 0 ? 0.0 : lo / half);
                break;
            }
            case 4: put(x, y, std::min(x, w - 1 - x) / (w * 0.5)); break;
            case 5: put(x, y, std::min(y, h - 1 - y) / (h * 0.5)); break;
            default: break;
            }
        }
    }
}

CBitmap32::~CBitmap32()
{
    MemoryManager_Free(m_pixels);
    m_pixels = nullptr;
    m_valid = false;
}

void CBitmap32::Assign(const CBitmap32& other)
{
    // Assigning to itself would free the pixels before they were copied.
    if (&other == this) return;
    Allocate(other.m_width, other.m_height);
    if (other.m_pixels && m_pixels) std::memcpy(m_pixels, other.m_pixels, m_bytes);
    m_valid = other.m_valid;
}

void CBitmap32::Resize(int width, int height)
{
    if (!m_valid || (width == m_width && height == m_height) || width < 1 || height < 1) return;
    const int oldW = m_width, oldH = m_height;
    uint32_t* old = m_pixels;
    // Detached so that Allocate does not free the pixels the loop still reads; they are freed at
    // the end.
    m_pixels = nullptr;
    Allocate(width, height);
    for (int y = 0; y < height; ++y) {
        // Nearest source row, rounded down: going from 2 rows to 4 reads rows 0, 0, 1, 1. The
        // result stays below oldH because y is below height.
        const int64_t sy = int64_t(y) * oldH / height;
        for (int x = 0; x < width; ++x)
            m_pixels[size_t(y) * size_t(width) + size_t(x)] = old[size_t(sy) * size_t(oldW) + size_t(int64_t(x) * oldW / width)];
    }
    MemoryManager_Free(old);
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* other)
{
    if (!m_valid || !other || !other->m_pixels) return;
    const int w = std::min(m_width, other->m_width), h = std::min(m_height, other->m_height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t o = other->Pixel(x, y), p = Pixel(x, y);
            const uint32_t grey = ((o >> 16 & 0xFF) + (o >> 8 & 0xFF) + (o & 0xFF)) / 3;
            // Alpha can only go down, so transparent pixels stay transparent. An opaque pixel
            // under a mask colour of 0x306090 gets (48 + 96 + 144) / 3 = 96. Pixels outside the
            // overlap keep their alpha.
            SetPixel(x, y, (p & 0xFFFFFF) | std::min(p >> 24, grey) << 24);
        }
    }
}

// The caller owns the result. Edges are inclusive, and any non-zero alpha counts. With nothing
// visible the starting values remain, so a 16 x 16 image answers left 15 and right 0, an inverted
// box.
CBitmap32Bounds* CBitmap32::GetOpaqueBounds() const
{
    auto* b = new CBitmap32Bounds;
    if (!m_valid || m_width < 1 || m_height < 1) return b;
    *b = {m_width - 1, m_height - 1, 0, 0};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if ((Pixel(x, y) >> 24) == 0) continue;
            b->left = std::min(b->left, x), b->top = std::min(b->top, y);
            b->right = std::max(b->right, x), b->bottom = std::max(b->bottom, y);
        }
    }
    return b;
}

TBitmap* CBitmap32::ToTBitmap() const
{
    if (!m_valid) return nullptr;
    size_t size = 0;
    uint8_t* block = TBitmap_MakeBlock(m_width, m_height, 32, &size);
    if (!block) return nullptr;
    // One copy is enough because 32-bit rows need no padding.
    if (m_bytes) std::memcpy(block + TBitmap_HeaderBytes, m_pixels, m_bytes);
    TBitmap* bitmap = TBitmap_Create();
    bitmap->AttachBlock(block, size);
    return bitmap;
}

void CBitmap32::RemoveBackground()
{
    if (!m_valid || !m_pixels) return;
    // The key is the colour of the first pixel in the last row. Alpha is ignored in the
    // comparison, and a match keeps its colour but drops to alpha 0.
    const uint32_t key = Pixel(0, m_height - 1) & 0xFFFFFF;
    for (size_t i = 0; i < size_t(m_width) * size_t(m_height); ++i)
        if ((m_pixels[i] & 0xFFFFFF) == key) m_pixels[i] = key;
    BleedColours();
}

// Gives each transparent pixel the colour of its first visible neighbour, in the order left,
// right, above, below, so that filtered drawing does not mix the key colour into the edges. Alpha
// stays 0, so a pixel filled here never counts as visible and colours spread by one pixel only,
// even though the work is done in place.
void CBitmap32::BleedColours()
{
    if (!m_valid) return;
    auto visible = [&](int x, int y) { return x >= 0 && y >= 0 && x < m_width && y < m_height && (Pixel(x, y) >> 24) != 0; };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if ((Pixel(x, y) >> 24) != 0) continue;
            const int from[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& f : from) {
                if (!visible(f[0], f[1])) continue;
                SetPixel(x, y, Pixel(f[0], f[1]) & 0xFFFFFF);
                break;
            }
        }
    }
}

// Every transparent pixel takes 32 off the alpha of each neighbour in its 3 x 3 block, so the
// losses add up: an opaque pixel along a straight edge touches three and ends at 255 - 96 = 159.
void CBitmap32::SmoothEdges()
{
    if (!m_valid) return;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if ((Pixel(x, y) >> 24) != 0) continue;
            for (int ny = std::max(0, y - 1); ny <= std::min(m_height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(m_width - 1, x + 1); ++nx) {
                    const uint32_t p = Pixel(nx, ny);
                    // The limit of 32 stops the subtraction from wrapping the alpha round. An
                    // opaque pixel with eight transparent neighbours stops at 31 and so never
                    // becomes a transparent one itself.
                    if ((p >> 24) >= 32) SetPixel(nx, ny, p - 0x20000000u);
                }
            }
        }
    }
}
