/*
 * Passes script calls on to a skeleton record or a skeleton sprite and shapes the answers the
 * script receives. Calls that change a record return a fixed number whatever the record did, while
 * queries hand back the record's own answer. The listing calls share one template that first looks
 * the list up. No state is kept here, and the record or sprite must not be null, as it is used
 * without a check.
 */
#include "Animation/Skeleton_Script.h"

#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonSprite.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"

// The 1 does not report success: it comes back even if SetMix finds no such animation.
int32_t SkeletonScript_Mix(CSkeletonInstance* record, const char* from, const char* to, float seconds)
{
    record->SetMix(from, to, seconds);
    return 1;
}

// Answers 0, as SetFrame below does, where the mix, skin and collision calls answer 1.
int32_t SkeletonScript_ClearTrack(CSkeletonInstance* record, int32_t track)
{
    record->ClearTrack(track);
    return 0;
}

float SkeletonScript_Duration(CSkeletonInstance* record, const char* animation)
{
    return record->GetAnimationDuration(animation);
}

int32_t SkeletonScript_FrameCount(CSkeletonInstance* record, const char* animation)
{
    return record->GetAnimationFrames(animation);
}

float SkeletonScript_Frame(CSkeletonInstance* record, int32_t track)
{
    return record->GetFrame(track);
}

int32_t SkeletonScript_SetFrame(CSkeletonInstance* record, int32_t track, float frame)
{
    record->SetFrame(track, frame);
    return 0;
}

const char* SkeletonScript_AnimationName(CSkeletonInstance* record, int32_t track)
{
    return record->GetAnimationName(track);
}

int32_t SkeletonScript_SetSkin(CSkeletonInstance* record, const char* skin)
{
    record->SetSkin(skin);
    return 1;
}

const char* SkeletonScript_SkinName(CSkeletonInstance* record)
{
    return record->GetSkinName();
}

const char* SkeletonScript_AttachmentName(CSkeletonInstance* record, const char* slot)
{
    return record->GetAttachmentName(slot);
}

// Only stores the switch. CSkeletonSprite::Draw reads it on a later draw of the instance's own
// record; the explicit draw calls below ignore it.
int32_t SkeletonScript_DrawCollisionShapes(CSkeletonInstance* record, bool on)
{
    record->m_drawCollision = on;
    return 1;
}

bool SkeletonScript_GetBoneData(CSkeletonInstance* record, const char* bone, int32_t map)
{
    return record->GetBoneData(bone, map);
}

bool SkeletonScript_SetBoneData(CSkeletonInstance* record, const char* bone, int32_t map)
{
    return record->SetBoneData(bone, map);
}

bool SkeletonScript_GetBoneState(CSkeletonInstance* record, const char* bone, int32_t map)
{
    return record->GetBoneState(bone, map);
}

bool SkeletonScript_SetBoneState(CSkeletonInstance* record, const char* bone, int32_t map)
{
    return record->SetBoneState(bone, map);
}

int32_t SkeletonScript_BoundsCount(CSkeletonInstance* record)
{
    return record->GetNumBounds();
}

// With a null self, or one without a skeleton record, the sprite draws through a temporary record.
// Otherwise the instance's own record is posed and keeps the animation and skin given here.
void SkeletonScript_Draw(CSkeletonSprite* sprite, const char* animation, const char* skin, int32_t frame, float x,
                         float y, float xscale, float yscale, float angle, uint32_t colour, float alpha,
                         CInstance* self)
{
    sprite->DrawWithInstance(animation, skin, frame, x, y, xscale, yscale, angle, colour, alpha, self);
}

void SkeletonScript_DrawAtTime(CSkeletonSprite* sprite, const char* animation, const char* skin, float seconds,
                               float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                               float alpha)
{
    sprite->DrawAtTime(animation, skin, seconds, x, y, xscale, yscale, angle, colour, alpha);
}

void SkeletonScript_DrawCollision(CSkeletonSprite* sprite, const char* animation, int32_t frame, float x, float y,
                                  float xscale, float yscale, float angle)
{
    sprite->DrawCollision(animation, frame, x, y, xscale, yscale, angle);
}

namespace {

// The listing method is a template argument, so the three calls below differ only in the method
// they name. The -1 comes back whether or not the list was found.
template <void (CSkeletonSprite::*List)(int32_t) const>
int32_t ListInto(CSkeletonSprite* sprite, int32_t list)
{
    if (DsIdTable_Find(Ds_ListTable(), list)) (sprite->*List)(list);
    return -1;
}

} // namespace

int32_t SkeletonScript_ListAnimations(CSkeletonSprite* sprite, int32_t list)
{
    return ListInto<&CSkeletonSprite::ListAnimations>(sprite, list);
}

int32_t SkeletonScript_ListSkins(CSkeletonSprite* sprite, int32_t list)
{
    return ListInto<&CSkeletonSprite::ListSkins>(sprite, list);
}

int32_t SkeletonScript_ListSlots(CSkeletonSprite* sprite, int32_t list)
{
    return ListInto<&CSkeletonSprite::ListSlots>(sprite, list);
}
