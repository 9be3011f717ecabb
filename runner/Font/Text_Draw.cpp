// Measuring and the draw_text family: split the text, then draw or measure
// each line with the resolved font.
#include <algorithm>
#include <cmath>

#include "Font/CFontBR.h"
#include "Font/Text.h"
#include "Graphics/Draw_State.h"
#include "Graphics/TimingBar.h"

namespace {

constexpr uint32_t kTimingColour = 0xFFFF00;

// The lines point into the list's own buffer, so they are valid only as long as this object. A
// copy would still point into the first one's buffer.
struct Layout {
    CFontBR* font = nullptr;
    TStringList list;
    int32_t separation = 0;
};

// The font is looked up once, so splitting, measuring and drawing all use the same one. A negative
// separation becomes the font's height; 0 is kept and puts all lines on top of each other.
void Prepare(Layout* l, const char* text, int32_t separation, int32_t width)
{
    l->font = Text_ResolveFont();
    Text_SplitLinesWith(l->font, text, width, &l->list);
    l->separation = separation < 0 ? l->font->GetHeight() : separation;
}

int32_t AlignOffset(CFontBR* font, const uint16_t* line)
{
    const int32_t halign = Text_GetHAlign();
    if (halign == 0) return 0;
    const int32_t w = font->GetStringWidth(line);
    return halign == 1 ? -(w / 2) : -w;
}

// The top byte is dropped; alpha travels separately.
uint32_t DrawColour()
{
    return Draw_GetColour() & 0xFFFFFFu;
}

template <typename DrawLine>
void DrawLines(float x, float y, const char* text, int32_t separation, int32_t width, DrawLine draw)
{
    Layout l;
    Prepare(&l, text, separation, width);
    const int32_t count = int32_t(l.list.lines.size());
    if (Text_GetVAlign() == 1) y -= float((l.separation * count) / 2);
    else if (Text_GetVAlign() == 2) y -= float(l.separation * count);
    for (const uint16_t* line : l.list.lines) {
        // An empty line is not drawn but still takes its height below.
        if (*line) draw(l.font, x + float(AlignOffset(l.font, line)), y, line);
        y += float(l.separation);
    }
}

// Turns the layout with the text. The step to the next line is (s, c) and the direction along a
// line is (c, -s): at 90 degrees text runs up the screen and following lines go to the right.
// Offsets stay fractional here, unlike in DrawLines.
template <typename DrawLine>
void DrawLinesTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle, DrawLine draw)
{
    Layout l;
    Prepare(&l, text, separation, width);
    const float theta = angle * 3.1415927f / 180.0f;
    const float s = std::sin(theta), c = std::cos(theta);
    // Line distance lies across the text, so only yscale stretches it; the alignment shift lies
    // along it and uses xscale.
    const float stepX = s * yscale * float(l.separation), stepY = c * yscale * float(l.separation);
    const float count = float(l.list.lines.size());
    if (Text_GetVAlign() == 1) x -= stepX * count / 2, y -= stepY * count / 2;
    else if (Text_GetVAlign() == 2) x -= stepX * count, y -= stepY * count;
    for (const uint16_t* line : l.list.lines) {
        if (*line) {
            const int32_t halign = Text_GetHAlign();
            const float w = float(halign ? l.font->GetStringWidth(line) : 0);
            const float b = halign == 1 ? -(w * xscale * 0.5f) : halign == 2 ? -(w * xscale) : 0.0f;
            draw(l.font, x + b * c, y - b * s, line);
        }
        x += stepX, y += stepY;
    }
}

} // namespace

int32_t Text_GetWidth(const char* text, int32_t separation, int32_t width)
{
    (void)separation;
    Layout l;
    // Line distance has no effect on width, so the default is asked for. A text without lines
    // gives 0.
    Prepare(&l, text, -1, width);
    int32_t widest = 0;
    for (const uint16_t* line : l.list.lines) widest = std::max(widest, l.font->GetStringWidth(line));
    return widest;
}

int32_t Text_GetHeight(const char* text, int32_t separation, int32_t width)
{
    Layout l;
    Prepare(&l, text, separation, width);
    const int32_t count = int32_t(l.list.lines.size());
    // The last line counts with the font's height, not the separation: height 20, separation 30
    // and 3 lines give 20 + 60 = 80.
    return count == 0 ? 0 : l.font->GetHeight() + l.separation * (count - 1);
}

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width)
{
    TimingBar_Begin(kTimingColour, "Text");
    // Colour and alpha are read once, so all lines share them.
    const uint32_t colour = DrawColour();
    const float alpha = Draw_GetAlpha();
    DrawLines(x, y, text, separation, width, [&](CFontBR* font, float lx, float ly, const uint16_t* line) {
        font->DrawString(lx, ly, line, colour, alpha);
    });
    TimingBar_End();
}

// Colours and alpha come from the caller; the current draw colour and alpha are not read.
void Text_DrawColoured(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1,
                       uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    DrawLines(x, y, text, separation, width, [&](CFontBR* font, float lx, float ly, const uint16_t* line) {
        font->DrawStringColoured(lx, ly, line, c1, c2, c3, c4, alpha);
    });
}

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle)
{
    TimingBar_Begin(kTimingColour, "Text");
    const uint32_t colour = DrawColour();
    const float alpha = Draw_GetAlpha();
    // Scale and angle are used twice: here to place each line's start, and in the font to turn its
    // glyphs. Both must get the same values or the lines drift apart.
    DrawLinesTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         [&](CFontBR* font, float lx, float ly, const uint16_t* line) {
                             font->DrawStringTransformed(lx, ly, line, xscale, yscale, angle, colour, alpha);
                         });
    TimingBar_End();
}

void Text_DrawTransformedColoured(float x, float y, const char* text, int32_t separation, int32_t width,
                                  float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, float alpha)
{
    // The four colours are handed on for each line, so they apply per line and not across the
    // whole text block.
    DrawLinesTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         [&](CFontBR* font, float lx, float ly, const uint16_t* line) {
                             font->DrawStringTransformedColoured(lx, ly, line, xscale, yscale, angle, c1, c2, c3,
                                                                 c4, alpha);
                         });
}
