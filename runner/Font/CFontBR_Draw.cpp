// Glyph runs: one quad per glyph in the current batch, all on the font's one
// texture, or one sprite frame per glyph for sprite fonts.
#include <algorithm>
#include <cmath>

#include "Font/CFontBR.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/Colour_Hsv.h"
#include "Graphics/Draw_State.h"
#include "Graphics/PageQuad.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TexQuad.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

using G = FontGlyph;
using P = TexturePageItem;

// Pi / 180: angles arrive in degrees and are turned into radians for cos and sin.
constexpr float kDegrees = 0.017453292f;

// A glyph of a font file that has no cell (a cache without cells) has
// nothing on the texture to show.
bool Uncached(const CFontBR* font, const FontGlyph* g)
{
    // MakeFileGlyph starts a record with X and Y at -1, so a record still holding both has no
    // place on the texture. Other kinds of font skip the test, whatever their records hold.
    return font->IsFileFont() && g->Get(G::X) == -1 && g->Get(G::Y) == -1;
}

// Texture coordinates of a glyph's box: u0, v0 at the top left and u1, v1 at the bottom right.
struct GlyphUv {
    float u0, v0, u1, v1;
};

// Turns a glyph's box from texels into texture coordinates. With a page entry the box is relative
// to the entry's corner: an entry at X 100 and a glyph at X 20, 8 wide, cover texels 120 to 128
// when the inset is 0.
GlyphUv UvOf(const TexturePageItem* page, const TextureEntry* e, const FontGlyph* g, float inset)
{
    const float gx = g->Get(G::X), gy = g->Get(G::Y), w = g->Get(G::Width), h = g->Get(G::Height);
    if (page) {
        const float px = page->Get(P::X), py = page->Get(P::Y);
        return {(px + gx - inset) * e->texelWidth, (py + gy - inset) * e->texelHeight,
                (px + gx + w + inset) * e->texelWidth, (py + gy + h + inset) * e->texelHeight};
    }
    // Without a page entry the glyph's position already counts from the texture's own corner, and
    // the inset is not applied.
    return {gx * e->texelWidth, gy * e->texelHeight, (gx + w) * e->texelWidth, (gy + h) * e->texelHeight};
}

// Corners TL, TR, BR, BL as x, y pairs.
void WriteQuad(QuadVertex* out, const float corners[8], const GlyphUv& uv, uint32_t argb)
{
    const float z = Draw_GetDepth();
    // These must follow the order of the corners, or the glyph would come out mirrored or twisted.
    const float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    for (int k = 0; k < 4; ++k)
        out[k] = QuadVertex{corners[k * 2], corners[k * 2 + 1], z, Shader_CornerColour(argb, k), u[k], v[k]};
}

// The mix of the gradient at a fraction of the run; a run of width 0 takes 0.
float Fraction(float t, float total)
{
    // A position 30 into a run of 120 gives 0.25. Without the test, 0 / 0 would hand a NaN to the
    // colour mix.
    return total != 0 ? t / total : 0.0f;
}

// The entry of the texture a non-sprite font draws from, or null.
TextureEntry* FontEntry(const CFontBR* f)
{
    TextureEntry* e = f->m_page ? TextureList_GetEntry(f->m_page->Get(P::TextureId))
                                : f->m_texture >= 0 ? TextureList_GetEntry(f->m_texture) : nullptr;
    // An entry whose texture is null counts as none, because the batch is reserved by that
    // texture.
    return e && e->texture ? e : nullptr;
}

} // namespace

// Moves a pen along the angle by each glyph's scaled advance and draws one frame at each stop.
// With general false only colours[0] is read, so one colour is enough; with general true the array
// must hold four, in the order TL, TR, BR, BL.
void CFontBR::DrawSpriteRun(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                            const uint32_t* colours, float alpha, bool general)
{
    CSprite* sprite = Sprite_Get(m_sprite);
    if (!sprite) return;
    const float c = std::cos(angle * kDegrees), s = std::sin(angle * kDegrees);
    // Angles under a thousandth of a degree count as straight, and the pen then moves along x
    // alone.
    const bool rotated = std::fabs(angle) >= 0.001f;
    const float total = general ? float(GetStringWidth(text)) : 0.0f;
    float px = x, py = y, t = 0;
    for (; *text; ++text) {
        const FontGlyph* g = FindGlyph(*text);
        if (!g) continue;
        const float advance = g->Get(G::Advance) * xscale;
        // A space moves the pen but draws nothing. The one InitSprite appends carries a frame
        // number past those of the characters, which may not exist in the sprite.
        if (*text != 32) {
            const float offset = g->Get(G::Offset) * xscale;
            // Screen y grows downwards, so the sine is subtracted: at 90 degrees an offset of 10
            // moves the frame 10 up.
            const float gx = rotated ? px + c * offset : px + offset, gy = rotated ? py - s * offset : py;
            // InitSprite stores the frame number in Width; it is not a width here.
            const int32_t frame = g->Get(G::Width);
            if (general) {
                const float f0 = Fraction(t, total), f1 = Fraction(t + g->Get(G::Advance), total);
                sprite->DrawGeneral(frame, 0, 0, float(sprite->m_width), float(sprite->m_height), gx, gy, xscale,
                                    yscale, angle, Colour_Mix(colours[0], colours[1], f0),
                                    Colour_Mix(colours[0], colours[1], f1), Colour_Mix(colours[3], colours[2], f1),
                                    Colour_Mix(colours[3], colours[2], f0), alpha);
                t += g->Get(G::Advance);
            } else {
                sprite->DrawExt(frame, gx, gy, xscale, yscale, angle, colours[0], alpha);
            }
        } else if (general) {
            t += advance;
        }
        if (rotated) {
            px += c * advance, py -= s * advance;
        } else {
            px += advance;
        }
    }
}

void CFontBR::DrawString(float x, float y, const uint16_t* text, uint32_t colour, float alpha)
{
    // The font's own scale is applied here, since DrawStringTransformed uses only the scale it is
    // given.
    DrawStringTransformed(x, y, text, m_xscale, m_yscale, 0, colour, alpha);
}

// Converts the colour once for the run, then writes each glyph's quad straight into the batch,
// where the coloured variants go through PageQuad or TexQuad.
void CFontBR::DrawStringTransformed(float x, float y, const uint16_t* text, float xscale, float yscale,
                                    float angle, uint32_t colour, float alpha)
{
    if (!text || !*text) return;
    // Sprite fonts must branch off before the texture check, because InitSprite sets up no page
    // entry or texture and the check would end the call.
    if (m_sprite >= 0) {
        DrawSpriteRun(x, y, text, xscale, yscale, angle, &colour, alpha, false);
        return;
    }
    if (!FontEntry(this)) return;
    const uint32_t argb = Colour_ToD3DFloat(colour, alpha);
    const bool rotated = std::fabs(angle) >= 0.001f;
    const float c = std::cos(angle * kDegrees), s = std::sin(angle * kDegrees);
    float px = x, py = y;
    for (; *text; ++text) {
        // The lookup may refill a cache cell and flush the batch: it comes
        // before the quad is reserved.
        const FontGlyph* g = FindGlyph(*text);
        if (!g) continue;
        const float advance = g->Get(G::Advance) * xscale;
        if (!Uncached(this, g)) {
            // The entry is fetched again after the lookup rather than kept from the check above:
            // the reservation needs its current texture and UvOf its texel size.
            const TextureEntry* e = FontEntry(this);
            auto* out = e ? static_cast<QuadVertex*>(VertexBatch_ReserveQuads(e->texture, 1)) : nullptr;
            // Without an entry or room in the batch the rest of the run is dropped; quads already
            // written stay.
            if (!out) return;
            const float w = g->Get(G::Width), h = g->Get(G::Height), offset = g->Get(G::Offset);
            float q[8];
            if (!rotated) {
                // With the pen at 100, offset 2, width 8, xscale 2 and no inset, the quad spans x
                // 104 to 120.
                const float l = float(px + offset * xscale);
                const float left = l - m_inset, top = py - m_inset;
                const float right = l + m_inset + xscale * w, bottom = py + m_inset + yscale * h;
                const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
                std::copy(corners, corners + 8, q);
            } else {
                // (d, ee) is the glyph's top left, (trx, tr_y) its top right, and (dx, dy) the
                // step from the top edge to the bottom. At 90 degrees the width runs up the screen
                // and the height runs to the right.
                const float d = px + xscale * c * offset, ee = py - xscale * s * offset;
                const float trx = d + w * xscale * c, tr_y = ee - w * xscale * s;
                const float dx = h * yscale * s, dy = h * yscale * c;
                const float corners[8] = {d - m_inset,        ee - m_inset,        trx - m_inset,
                                          tr_y - m_inset,     trx + dx + m_inset,  tr_y + dy + m_inset,
                                          d + dx + m_inset,   ee + dy + m_inset};
                std::copy(corners, corners + 8, q);
            }
            WriteQuad(out, q, UvOf(m_page, e, g, m_inset), argb);
        }
        // The pen moves by the advance alone; the glyph's offset shifts only its own quad.
        if (rotated) {
            px += c * advance, py -= s * advance;
        } else {
            px += advance;
        }
    }
}

// Spreads one gradient over the whole run: c1 to c4 are the run's top left, top right, bottom
// right and bottom left, and each glyph takes the mixes at its own edges.
void CFontBR::DrawStringColoured(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                                 uint32_t c4, float alpha)
{
    if (!text || !*text) return;
    const uint32_t colours[4] = {c1, c2, c3, c4};
    if (m_sprite >= 0) {
        DrawSpriteRun(x, y, text, m_xscale, m_yscale, 0, colours, alpha, true);
        return;
    }
    // The run is measured before drawing because each glyph's colours depend on the full width.
    const float total = float(GetStringWidth(text));
    float pen = x, t = 0;
    for (; *text; ++text) {
        const FontGlyph* g = FindGlyph(*text);
        if (!g) continue;
        const float advance = g->Get(G::Advance);
        // A glyph that is not drawn still moves pen and t below, so the ones after it keep their
        // place and colours.
        if (!Uncached(this, g)) {
            // In a run of 100, a glyph starting at 20 with advance 10 gets 0.2 and 0.3. The next
            // one starts at 0.3, so neighbours meet in the same colour.
            const float f0 = Fraction(t, total), f1 = Fraction(t + advance, total);
            const uint32_t tl = Colour_Mix(c1, c2, f0), tr = Colour_Mix(c1, c2, f1);
            // The bottom edge runs from c4 on the left to c3 on the right, hence the reversed
            // order.
            const uint32_t br = Colour_Mix(c4, c3, f1), bl = Colour_Mix(c4, c3, f0);
            const float gx = pen + g->Get(G::Offset) * m_xscale;
            if (m_page)
                PageQuad_DrawGeneral(m_page, g->Get(G::X), g->Get(G::Y), g->Get(G::Width), g->Get(G::Height), gx, y,
                                     m_xscale, m_yscale, 0, tl, tr, br, bl, alpha);
            else
                TexQuad_DrawGeneral(m_texture, g->Get(G::X), g->Get(G::Y), g->Get(G::Width), g->Get(G::Height), gx,
                                    y, 1, 1, 0, tl, tr, br, bl, alpha);
        }
        pen += advance * m_xscale;
        t += advance;
    }
}

void CFontBR::DrawStringTransformedColoured(float x, float y, const uint16_t* text, float xscale, float yscale,
                                            float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                            float alpha)
{
    if (!text || !*text) return;
    const uint32_t colours[4] = {c1, c2, c3, c4};
    if (m_sprite >= 0) {
        DrawSpriteRun(x, y, text, xscale, yscale, angle, colours, alpha, true);
        return;
    }
    // There is no separate straight case: at angle 0 the cosine is 1 and the sine 0, so the steps
    // below reduce to plain additions.
    const float theta = angle * kDegrees, c = std::cos(theta), s = std::sin(theta);
    const float total = float(GetStringWidth(text));
    float px = x, py = y, t = 0;
    for (; *text; ++text) {
        const FontGlyph* g = FindGlyph(*text);
        if (!g) continue;
        const float advance = g->Get(G::Advance);
        if (!Uncached(this, g)) {
            const float f0 = Fraction(t, total), f1 = Fraction(t + advance, total);
            const uint32_t tl = Colour_Mix(c1, c2, f0), tr = Colour_Mix(c1, c2, f1);
            const uint32_t br = Colour_Mix(c4, c3, f1), bl = Colour_Mix(c4, c3, f0);
            const float offset = g->Get(G::Offset) * xscale;
            const float gx = px + c * offset, gy = py - s * offset;
            // The quad functions are given theta, in radians, while DrawSpriteRun passes the
            // sprite its angle in degrees.
            if (m_page)
                PageQuad_DrawGeneral(m_page, g->Get(G::X), g->Get(G::Y), g->Get(G::Width), g->Get(G::Height), gx, gy,
                                     xscale, yscale, theta, tl, tr, br, bl, alpha);
            else
                TexQuad_DrawGeneral(m_texture, g->Get(G::X), g->Get(G::Y), g->Get(G::Width), g->Get(G::Height), gx,
                                    gy, xscale, yscale, theta, tl, tr, br, bl, alpha);
        }
        px += c * advance * xscale, py -= s * advance * xscale;
        t += advance;
    }
}
