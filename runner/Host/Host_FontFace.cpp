/*
 * Wraps FreeType faces so that callers handle only plain types and integer error codes.
 * Host_FontLibrary_Init has to succeed before CHostFontFace::Open, whose result the caller
 * deletes. A glyph passes through a fixed order: set the character size, find the glyph index
 * through the character map, load the glyph, render it. The face has a single glyph slot for
 * metrics and bitmap, so each load replaces the glyph before it.
 */
#include "Host/Host_FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The font library, and its start-up error (-1: not tried yet).
struct FreeTypeState {
    FT_Library library = nullptr;
    int initError = -1;
};

FreeTypeState s_freeType;

FT_Face Face(void* face)
{
    return static_cast<FT_Face>(face);
}

// The two numberings differ (FT_PIXEL_MODE_GRAY is 2, HostPixel_Gray is 4), so a plain cast would
// mix up the gray depths. Modes without a counterpart, such as colour bitmaps, become
// HostPixel_Other.
int ModeOf(unsigned char mode)
{
    switch (mode) {
    case FT_PIXEL_MODE_MONO: return HostPixel_Mono;
    case FT_PIXEL_MODE_GRAY2: return HostPixel_Gray2;
    case FT_PIXEL_MODE_GRAY4: return HostPixel_Gray4;
    case FT_PIXEL_MODE_GRAY: return HostPixel_Gray;
    case FT_PIXEL_MODE_LCD: return HostPixel_Lcd;
    case FT_PIXEL_MODE_LCD_V: return HostPixel_LcdV;
    case FT_PIXEL_MODE_NONE: return HostPixel_None;
    default: return HostPixel_Other;
    }
}

} // namespace

int Host_FontLibrary_Init()
{
    // FreeType's codes are 0 or positive, so a negative value can only mean "not tried". A failed
    // start is remembered and not repeated.
    if (s_freeType.initError < 0) s_freeType.initError = FT_Init_FreeType(&s_freeType.library);
    return s_freeType.initError;
}

CHostFontFace* CHostFontFace::Open(const uint8_t* data, size_t size, int* error)
{
    *error = 0;
    if (!s_freeType.library) {
        *error = s_freeType.initError > 0 ? s_freeType.initError : FT_Err_Invalid_Library_Handle;
        return nullptr;
    }
    FT_Face face = nullptr;
    *error = FT_New_Memory_Face(s_freeType.library, data, FT_Long(size), 0, &face);
    if (*error) return nullptr;
    auto* f = new CHostFontFace;
    f->m_face = face;
    return f;
}

CHostFontFace::~CHostFontFace()
{
    if (m_face) FT_Done_Face(Face(m_face));
}

int CHostFontFace::SetCharSize(long height26_6, unsigned dpi)
{
    // A width of 0 means the same as the height. The height counts 1/64 points: 768 is 12 points,
    // which at 96 dpi makes 16 pixels per em.
    return FT_Set_Char_Size(Face(m_face), 0, height26_6, dpi, dpi);
}

int CHostFontFace::SelectUnicodeCharmap()
{
    return FT_Select_Charmap(Face(m_face), FT_ENCODING_UNICODE);
}

uint32_t CHostFontFace::FirstChar(uint32_t* glyphIndex) const
{
    FT_UInt g = 0;
    const FT_ULong c = FT_Get_First_Char(Face(m_face), &g);
    *glyphIndex = g;
    return uint32_t(c);
}

uint32_t CHostFontFace::NextChar(uint32_t character, uint32_t* glyphIndex) const
{
    FT_UInt g = 0;
    // The walk ends when the glyph index comes back as 0; the returned character alone does not
    // tell the end.
    const FT_ULong c = FT_Get_Next_Char(Face(m_face), character, &g);
    *glyphIndex = g;
    return uint32_t(c);
}

uint32_t CHostFontFace::CharIndex(uint32_t character) const
{
    return FT_Get_Char_Index(Face(m_face), character);
}

int CHostFontFace::LoadGlyph(uint32_t glyphIndex, HostGlyphMetrics* metrics)
{
    FT_Face face = Face(m_face);
    // Loading leaves the glyph in the face's slot, which is where Render picks it up.
    const int error = FT_Load_Glyph(face, glyphIndex, 0);
    if (error == 0 && metrics) {
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        *metrics = HostGlyphMetrics{m.width, m.height, m.horiBearingX, m.horiBearingY, m.horiAdvance};
    }
    return error;
}

bool CHostFontFace::HasKerning() const
{
    return FT_HAS_KERNING(Face(m_face));
}

int CHostFontFace::Kerning(uint32_t left, uint32_t right, long* x) const
{
    FT_Vector v{0, 0};
    const int error = FT_Get_Kerning(Face(m_face), left, right, FT_KERNING_DEFAULT, &v);
    *x = v.x;
    return error;
}

int CHostFontFace::Render(bool antialias, HostGlyphBitmap* bitmap)
{
    FT_GlyphSlot slot = Face(m_face)->glyph;
    // Rendering converts the slot in place. On an error the caller gets an empty bitmap, not the
    // values of an earlier glyph.
    const int error = FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
    *bitmap = HostGlyphBitmap{};
    if (error) return error;
    const FT_Bitmap& b = slot->bitmap;
    bitmap->rows = int(b.rows);
    bitmap->width = int(b.width);
    // Adding the pitch to a row's address leads one row down for either sign: with 10 rows and a
    // pitch of -4 the top row starts at byte 36 and the next at byte 32.
    bitmap->pitch = b.pitch;
    bitmap->mode = ModeOf(b.pixel_mode);
    // A negative pitch stores the bottom row first: start at the top row.
    bitmap->buffer = b.pitch < 0 && b.rows > 0 ? b.buffer + size_t(b.rows - 1) * size_t(-b.pitch) : b.buffer;
    return 0;
}

HostFontSizeMetrics CHostFontFace::SizeMetrics() const
{
    // These values belong to the size set last, so SetCharSize comes first.
    const FT_Size_Metrics& m = Face(m_face)->size->metrics;
    return HostFontSizeMetrics{m.ascender, m.height, m.max_advance};
}
