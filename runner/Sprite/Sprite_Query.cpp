/*
 * Looks up a sprite by its index for each call and reads or changes its settings. The plain
 * getters share one helper, which also settles the answer for a missing sprite, while the two
 * speed getters do their own lookup so that they can report it. The setters write fields directly
 * or go through CSprite's methods where other state depends on the value. Those that affect
 * collision or placement then mark the sprite's instances as the last step.
 */
#include "Sprite/Sprite_Query.h"

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Runs the getter on the sprite, or gives a zero value of the getter's own result type: 0 for
// numbers and false for flags. A script therefore can't tell a missing sprite from a real 0. The
// null pointer in the return type only serves to work out that type; the getter is never run on
// it.
template <typename Get>
auto Read(int32_t index, Get get) -> decltype(get(static_cast<const CSprite*>(nullptr)))
{
    const CSprite* s = Sprite_Get(index);
    return s ? get(s) : decltype(get(s)){};
}

} // namespace

int32_t Sprite_GetWidth(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_width; });
}
int32_t Sprite_GetHeight(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_height; });
}
int32_t Sprite_GetXOffset(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_xOrigin; });
}
int32_t Sprite_GetYOffset(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_yOrigin; });
}
int32_t Sprite_GetBBoxMode(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_bboxMode; });
}
int32_t Sprite_GetBBoxLeft(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_bboxLeft; });
}
int32_t Sprite_GetBBoxRight(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_bboxRight; });
}
int32_t Sprite_GetBBoxTop(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_bboxTop; });
}
int32_t Sprite_GetBBoxBottom(int32_t index)
{
    return Read(index, [](const CSprite* s) { return s->m_bboxBottom; });
}
bool Sprite_IsTransparent(int32_t index)
{
    return Read(index, [](const CSprite* s) { return bool(s->m_transparent); });
}
bool Sprite_IsSmooth(int32_t index)
{
    return Read(index, [](const CSprite* s) { return bool(s->m_smooth); });
}
bool Sprite_IsPreload(int32_t index)
{
    return Read(index, [](const CSprite* s) { return bool(s->m_preload); });
}
bool Sprite_IsPrecise(int32_t index)
{
    return Read(index, [](const CSprite* s) { return bool(s->m_precise); });
}

double Sprite_GetSpeedReported(int32_t index)
{
    const CSprite* s = Sprite_Get(index);
    if (!s) Console_Debug()->Output("Sprite id %d not found\n", index);
    // The -1 can be told from a stopped sprite, whose speed is 0.
    return s ? double(s->m_playbackSpeed) : -1.0;
}

int32_t Sprite_GetSpeedTypeReported(int32_t index)
{
    const CSprite* s = Sprite_Get(index);
    if (!s) Console_Debug()->Output("Sprite id %d not found\n", index);
    return s ? s->m_speedType : -1;
}

void Sprite_SetOffset(int32_t index, int32_t xOrigin, int32_t yOrigin)
{
    CSprite* s = Sprite_Get(index);
    if (!s) return;
    s->m_xOrigin = xOrigin;
    s->m_yOrigin = yOrigin;
    // Culling reads the radius: a moved origin must not leave it stale.
    s->ComputeBoundingRadius();
    // Instances are marked only after the origin and radius are both in place.
    Sprite_MarkInstancesDirty(index);
}

void Sprite_SetBBoxMode(int32_t index, int32_t mode)
{
    CSprite* s = Sprite_Get(index);
    if (!s) return;
    // This goes through the sprite's own method and not straight to m_bboxMode, unlike the plain
    // fields of SetOffset.
    s->SetBBoxMode(mode);
    Sprite_MarkInstancesDirty(index);
}

void Sprite_SetBBox(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    CSprite* s = Sprite_Get(index);
    if (!s) return;
    s->SetManualBBox({left, top, right, bottom});
    Sprite_MarkInstancesDirty(index);
}

void Sprite_SetPrecise(int32_t index, bool precise)
{
    CSprite* s = Sprite_Get(index);
    if (!s) return;
    // Masks may be ready or still packed in the archive; either is enough, as UnpackMasks can make
    // the second into the first. Bitmap sprites skip this test, and turning precision off is
    // allowed for every kind.
    if (s->m_kind != SpriteKind_Bitmap && precise && !s->m_masksReady && s->m_packedMaskCount <= 0) {
        Error_ReportRuntime(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated",
            false);
        return;
    }
    s->SetPrecise(precise);
    Sprite_MarkInstancesDirty(index);
}

void Sprite_SetSpeed(int32_t index, float speed, int32_t type)
{
    CSprite* s = Sprite_Get(index);
    if (!s) return;
    // Speed changes neither the box nor the masks, so no instances are marked. The value and its
    // type are stored together, without a range check.
    s->m_playbackSpeed = speed;
    s->m_speedType = type;
}
