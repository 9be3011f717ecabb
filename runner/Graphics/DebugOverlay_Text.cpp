/*
 * Draws the debug overlay's text as textured quads in the shared vertex batch. The print functions
 * format into a fixed local buffer and pass it to DebugOverlay_DrawText, which looks up each
 * character's glyph box, writes four vertices for it and moves a pen to the right. Measuring uses
 * the same boxes, so centring agrees with drawing for plain text. The drawing functions return the
 * horizontal advance.
 */
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Graphics/DebugOverlay.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/VertexBatch.h"

namespace {
constexpr int kFirstChar = 32, kLastChar = 136;

// The glyph box of a character, null outside the table. Characters past the
// table (and control characters) draw nothing and do not advance.
const uint8_t* Box(unsigned char c)
{
    if (c < kFirstChar || c > kLastChar) return nullptr;
    return g_OverlayFontBoxes[c - kFirstChar];
}

// Exchanges the lowest and third bytes and keeps the other two: 0xFF102030 becomes 0xFF302010.
uint32_t SwapRedBlue(uint32_t c)
{
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

// A negative maxChars means no limit; otherwise the shorter of the two lengths counts.
size_t Length(const char* text, int maxChars)
{
    const size_t len = std::strlen(text);
    return maxChars >= 0 && size_t(maxChars) < len ? size_t(maxChars) : len;
}

float VPrint(float x, float y, uint32_t colour, const char* format, va_list args)
{
    char buffer[2048];
    // Longer output is cut to 2047 characters and stays terminated, which the strlen in Length
    // relies on.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return DebugOverlay_DrawText(x, y, 1, 1, colour, buffer, int(sizeof buffer));
}
} // namespace

float DebugOverlay_DrawText(float x, float y, float sx, float sy, uint32_t colour, const char* text, int maxChars)
{
    if (!text) return 0;
    const size_t n = Length(text, maxChars);
    if (n == 0) return 0;
    // Room is reserved for one quad per character before it is known which ones draw. The loop
    // counts four unused vertices for each that does not, and they are handed back at the end.
    auto* v = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(DebugOverlay_Texture(), uint32_t(n)));
    const uint32_t c = SwapRedBlue(colour);
    // The start is cut to whole pixels; with a scale of 1 the glyphs then stay on them.
    const float top = float(int(y));
    float pen = float(int(x));
    uint32_t unused = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\t') {
            // Tab stops lie at multiples of 64 from the left edge, not from x: a pen at 65 goes to
            // 128, one at 64 stays.
            pen = std::floor((pen + 63.0f) / 64.0f) * 64.0f;
            unused += 4;
            continue;
        }
        const uint8_t* b = Box(ch);
        if (!b) {
            unused += 4;
            continue;
        }
        // A space writes no quad but still advances the pen by its box width.
        if (ch == ' ') {
            unused += 4;
        } else {
            const float right = pen + float(b[2]) * sx, bottom = top + float(b[3]) * sy;
            // The divisors turn texels into texture coordinates: a box at x 16 with width 8 spans
            // u 0.0625 to 0.09375.
            const float u0 = float(b[0]) / 256.0f, u1 = float(b[0] + b[2]) / 256.0f;
            const float v0 = float(b[1]) / 128.0f, v1 = float(b[1] + b[3]) / 128.0f;
            *v++ = QuadVertex{pen, top, 0.7f, c, u0, v0};
            *v++ = QuadVertex{right, top, 0.7f, c, u1, v0};
            *v++ = QuadVertex{right, bottom, 0.7f, c, u1, v1};
            *v++ = QuadVertex{pen, bottom, 0.7f, c, u0, v1};
        }
        pen += float(b[2]) * sx;
    }
    if (unused) VertexBatch_Unreserve(unused);
    return pen - x;
}

// The width is unscaled, and characters without a box add nothing.
float DebugOverlay_TextWidth(const char* text, int maxChars)
{
    if (!text) return 0;
    const size_t n = Length(text, maxChars);
    float w = 0;
    for (size_t i = 0; i < n; ++i)
        if (const uint8_t* b = Box(static_cast<unsigned char>(text[i]))) w += float(b[2]);
    return w;
}

float DebugOverlay_Print(float x, float y, uint32_t colour, const char* format, ...)
{
    if (!format) return 0;
    va_list args;
    va_start(args, format);
    const float advance = VPrint(x, y, colour, format, args);
    va_end(args);
    return advance;
}

float DebugOverlay_PrintCentred(float y, int width, uint32_t colour, const char* format, ...)
{
    if (!format) return 0;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // With width 640 and text 100 wide, x is 270.5, which DebugOverlay_DrawText cuts to 270.
    const float x = (float(width) + 1.0f - DebugOverlay_TextWidth(buffer, int(sizeof buffer))) * 0.5f;
    return DebugOverlay_DrawText(x, y, 1, 1, colour, buffer, int(sizeof buffer));
}

float DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    if (!format) return 0;
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    const int n = int(sizeof buffer);
    // The outline is four copies shifted diagonally by one pixel. They go first so that the text
    // proper covers them, and the 2 added to the advance allows for a pixel on either side.
    DebugOverlay_DrawText(x - 1, y - 1, 1, 1, outline, buffer, n);
    DebugOverlay_DrawText(x + 1, y - 1, 1, 1, outline, buffer, n);
    DebugOverlay_DrawText(x - 1, y + 1, 1, 1, outline, buffer, n);
    DebugOverlay_DrawText(x + 1, y + 1, 1, 1, outline, buffer, n);
    return DebugOverlay_DrawText(x, y, 1, 1, colour, buffer, n) + 2.0f;
}
