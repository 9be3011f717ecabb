/*
 * Sends each draw made with a background index to the object that index names. The archive's
 * format decides on every call whether the index is looked up among the backgrounds or among the
 * sprites, and all functions here resolve it through the same helper before they pick a branch. No
 * pointer is kept between calls, so a slot that was emptied or refilled counts from the next draw
 * on.
 */
#include "Background/Background_DrawIndex.h"

#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_DrawIndex.h"
#include "Sprite/Sprite_Table.h"

namespace {

// What an index names: a background, or in version-2 games a sprite.
struct Target {
    // At most one of the two pointers is set. Both stay null when the index names nothing, and the
    // callers then fall through both branches without drawing.
    CBackdrop* background = nullptr;
    CSprite* sprite = nullptr;
};

Target DrawTarget(int32_t index)
{
    Target t;
    // Only one table is asked and there is no fallback: in the newer format index 3 means sprite
    // 3, even if a background 3 exists.
    if (Archive_NewerFormat()) t.sprite = Sprite_Get(index);
    else t.background = Background_Get(index);
    return t;
}

} // namespace

bool Background_CanDraw(int32_t index)
{
    const Target t = DrawTarget(index);
    return t.background || t.sprite;
}

void Background_DrawIndex(int32_t index, float x, float y)
{
    const Target t = DrawTarget(index);
    if (t.background) t.background->Draw(x, y);
    else if (t.sprite) Sprite_DrawIndex(index, 0, x, y);
}

void Background_DrawIndexExt(int32_t index, float x, float y, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha)
{
    const Target t = DrawTarget(index);
    if (t.background) t.background->DrawExt(x, y, xscale, yscale, angle, colour, alpha);
    else if (t.sprite) Sprite_DrawIndexExt(index, 0, x, y, xscale, yscale, angle, colour, alpha);
}

void Background_DrawIndexStretched(int32_t index, float x, float y, float width, float height, uint32_t colour,
                                   float alpha)
{
    const Target t = DrawTarget(index);
    if (t.background) t.background->DrawStretched(x, y, width, height, colour, alpha);
    else if (t.sprite) Sprite_DrawIndexStretched(index, 0, x, y, width, height, colour, alpha);
}

void Background_DrawIndexPart(int32_t index, float left, float top, float width, float height, float x, float y,
                              float xscale, float yscale, uint32_t colour, float alpha)
{
    const Target t = DrawTarget(index);
    if (t.background) t.background->DrawPart(left, top, width, height, x, y, xscale, yscale, colour, alpha);
    else if (t.sprite) t.sprite->DrawPart(0, left, top, width, height, x, y, xscale, yscale, colour, alpha);
}

// The angle is passed on in degrees. CBackdrop::DrawGeneral turns it into radians itself, so
// converting here would do it twice.
void Background_DrawIndexGeneral(int32_t index, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                                 uint32_t colour3, uint32_t colour4, float alpha)
{
    const Target t = DrawTarget(index);
    if (t.background)
        t.background->DrawGeneral(left, top, width, height, x, y, xscale, yscale, angle, colour1, colour2, colour3,
                                  colour4, alpha);
    else if (t.sprite)
        t.sprite->DrawGeneral(0, left, top, width, height, x, y, xscale, yscale, angle, colour1, colour2, colour3,
                              colour4, alpha);
}

void Background_DrawIndexTiled(int32_t index, float x, float y, float xscale, float yscale, uint32_t colour,
                               float alpha, float areaWidth, float areaHeight)
{
    const Target t = DrawTarget(index);
    // The two true arguments repeat the image along both axes; the sprite call has no such
    // switches and takes just the area's size.
    if (t.background)
        t.background->DrawTiled(x, y, xscale, yscale, true, true, 0, 0, areaWidth, areaHeight, colour, alpha);
    else if (t.sprite)
        Sprite_DrawIndexTiled(index, 0, x, y, xscale, yscale, colour, alpha, areaWidth, areaHeight);
}
