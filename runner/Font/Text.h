// The text state (current font, alignment), the line splitter, measuring and
// the draw_text family. Texts come in as UTF-8 and are drawn as UTF-16 runs.
#pragma once
#include <cstdint>
#include <vector>

class CFontBR;

// The lines of one text: pointers into one owned UTF-16 buffer, each line
// ended by a 0 written over the character that ended it.
struct TStringList {
    std::vector<uint16_t> buffer;
    std::vector<const uint16_t*> lines;
    void Clear()
    {
        buffer.clear();
        lines.clear();
    }
};

// An existing font becomes current; any other index makes the default font
// current (-1).
void Text_SetFont(int32_t index);
int32_t Text_GetFont();
// 1 and 2 are kept, any other value becomes 0.
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();

// The built-in font over the overlay's font image, made once.
CFontBR* Text_CreateDefaultFont();
// The current font when it exists, else the default font.
CFontBR* Text_ResolveFont();

// Splits a copy of the text (the caller's text is never changed); a negative
// width means no wrapping. A null text leaves the list as it is.
void Text_SplitLines(const char* text, int32_t width, TStringList* list);
// The same with the font given (no current-font lookup).
void Text_SplitLinesWith(CFontBR* font, const char* text, int32_t width, TStringList* list);

int32_t Text_GetWidth(const char* text, int32_t separation, int32_t width);
int32_t Text_GetHeight(const char* text, int32_t separation, int32_t width);
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle);
void Text_DrawColoured(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1,
                       uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void Text_DrawTransformedColoured(float x, float y, const char* text, int32_t separation, int32_t width,
                                  float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, float alpha);

// Code units before the terminating 0.
int32_t Text_WideLength(const uint16_t* text);
