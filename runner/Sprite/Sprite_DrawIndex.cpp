/*
 * Resolves a sprite index through the sprite table and forwards the call to the matching CSprite
 * method. Plain, scaled, stretched, tiled and shape drawing go straight to the sprite, whatever
 * its kind. The part, general and corner forms first pass through a kind check that reports a
 * runtime error for anything but a bitmap. No state is kept between calls here.
 */
#include "Sprite/Sprite_DrawIndex.h"

#include <string>

#include "Debug/Error_Report.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// The sprite when it is a bitmap sprite; null after the report otherwise.
CSprite* BitmapOnly(int32_t index, const char* builtin)
{
    // Null has two meanings for callers: a missing sprite gives it silently, a sprite of the wrong
    // kind gives it after a report. Either way they draw nothing.
    CSprite* s = Sprite_Get(index);
    if (!s) return nullptr;
    if (s->m_kind == SpriteKind_Bitmap) return s;
    // Any kind that is neither bitmap nor vector gets the skeleton wording.
    const std::string message = std::string(builtin) + (s->m_kind == SpriteKind_Vector
                                                            ? ": not supported for vector sprites"
                                                            : ": not supported for skeleton based sprites");
    Error_ReportRuntime(message.c_str(), false);
    return nullptr;
}

} // namespace

void Sprite_DrawIndex(int32_t index, int32_t frame, float x, float y)
{
    if (CSprite* s = Sprite_Get(index)) s->Draw(frame, x, y);
}

void Sprite_DrawIndexExt(int32_t index, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha)
{
    if (CSprite* s = Sprite_Get(index)) s->DrawExt(frame, x, y, xscale, yscale, angle, colour, alpha);
}

void Sprite_DrawIndexStretched(int32_t index, int32_t frame, float x, float y, float width, float height,
                               uint32_t colour, float alpha)
{
    if (CSprite* s = Sprite_Get(index)) s->DrawStretched(frame, x, y, width, height, colour, alpha);
}

void Sprite_DrawIndexTiled(int32_t index, int32_t frame, float x, float y, float xscale, float yscale,
                           uint32_t colour, float alpha, float areaWidth, float areaHeight)
{
    // Both axes repeat, and the region starts at (0, 0) with the caller's area size.
    if (CSprite* s = Sprite_Get(index))
        s->DrawTiled(frame, x, y, xscale, yscale, true, true, 0, 0, areaWidth, areaHeight, colour, alpha);
}

void Sprite_DrawIndexPart(const char* builtin, int32_t index, int32_t frame, float left, float top, float width,
                          float height, float x, float y, float xscale, float yscale, uint32_t colour, float alpha)
{
    // The builtin's name comes from the caller and is used only for the error text, unlike the
    // next two functions, which fix their own.
    if (CSprite* s = BitmapOnly(index, builtin))
        s->DrawPart(frame, left, top, width, height, x, y, xscale, yscale, colour, alpha);
}

void Sprite_DrawIndexGeneral(int32_t index, int32_t frame, float left, float top, float width, float height, float x,
                             float y, float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                             uint32_t colour3, uint32_t colour4, float alpha)
{
    if (CSprite* s = BitmapOnly(index, "draw_sprite_general"))
        s->DrawGeneral(frame, left, top, width, height, x, y, xscale, yscale, angle, colour1, colour2, colour3,
                       colour4, alpha);
}

void Sprite_DrawIndexPos(int32_t index, int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3,
                         float x4, float y4, float alpha)
{
    // The corner form takes no colour from the caller, so full white is passed along with the
    // alpha.
    if (CSprite* s = BitmapOnly(index, "draw_sprite_pos"))
        s->DrawPos(frame, x1, y1, x2, y2, x3, y3, x4, y4, 0xFFFFFFFFu, alpha);
}

bool Sprite_ShapeContains(int32_t index, int32_t shape, float x, float y, float angle, float xscale, float yscale,
                          float px, float py)
{
    const CSprite* s = Sprite_Get(index);
    // A missing sprite counts as "not contained", and the short circuit keeps the null pointer
    // from being used.
    return s && s->VectorShapeContains(shape, x, y, angle, xscale, yscale, px, py);
}

void Sprite_DrawIndexShape(int32_t index, int32_t shape, int32_t depth, int32_t clipDepth, float x, float y,
                           float xscale, float yscale, float angle, uint32_t colour, uint32_t addColour, float alpha)
{
    // The shape ids -1 and -2, which begin and end a mask sequence in CSprite::DrawShape, also
    // travel this way, so the index must name an existing sprite for them to take effect.
    if (CSprite* s = Sprite_Get(index))
        s->DrawShape(shape, depth, clipDepth, x, y, xscale, yscale, angle, colour, addColour, alpha);
}
