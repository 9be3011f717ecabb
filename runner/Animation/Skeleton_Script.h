// The script's calls on the calling instance's skeleton record and on
// skeleton sprites, each answering what the script sees: 1 (or 0) after a
// change, the value asked for, or -1 from the drawing and listing calls.
#pragma once
#include <cstdint>

class CInstance;
class CSkeletonInstance;
class CSkeletonSprite;

int32_t SkeletonScript_Mix(CSkeletonInstance* record, const char* from, const char* to, float seconds);
int32_t SkeletonScript_ClearTrack(CSkeletonInstance* record, int32_t track);
float SkeletonScript_Duration(CSkeletonInstance* record, const char* animation);
int32_t SkeletonScript_FrameCount(CSkeletonInstance* record, const char* animation);
float SkeletonScript_Frame(CSkeletonInstance* record, int32_t track);
int32_t SkeletonScript_SetFrame(CSkeletonInstance* record, int32_t track, float frame);
const char* SkeletonScript_AnimationName(CSkeletonInstance* record, int32_t track);

int32_t SkeletonScript_SetSkin(CSkeletonInstance* record, const char* skin);
const char* SkeletonScript_SkinName(CSkeletonInstance* record);
const char* SkeletonScript_AttachmentName(CSkeletonInstance* record, const char* slot);
int32_t SkeletonScript_DrawCollisionShapes(CSkeletonInstance* record, bool on);

// A bone's values copied to or from a ds_map: false when the bone or the
// map is not there.
bool SkeletonScript_GetBoneData(CSkeletonInstance* record, const char* bone, int32_t map);
bool SkeletonScript_SetBoneData(CSkeletonInstance* record, const char* bone, int32_t map);
bool SkeletonScript_GetBoneState(CSkeletonInstance* record, const char* bone, int32_t map);
bool SkeletonScript_SetBoneState(CSkeletonInstance* record, const char* bone, int32_t map);
int32_t SkeletonScript_BoundsCount(CSkeletonInstance* record);

void SkeletonScript_Draw(CSkeletonSprite* sprite, const char* animation, const char* skin, int32_t frame, float x,
                         float y, float xscale, float yscale, float angle, uint32_t colour, float alpha,
                         CInstance* self);
void SkeletonScript_DrawAtTime(CSkeletonSprite* sprite, const char* animation, const char* skin, float seconds,
                               float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                               float alpha);
void SkeletonScript_DrawCollision(CSkeletonSprite* sprite, const char* animation, int32_t frame, float x, float y,
                                  float xscale, float yscale, float angle);

// The sprite's animations, skins or slot maps appended to a ds_list; a list
// that is not there is left alone. Each answers -1.
int32_t SkeletonScript_ListAnimations(CSkeletonSprite* sprite, int32_t list);
int32_t SkeletonScript_ListSkins(CSkeletonSprite* sprite, int32_t list);
int32_t SkeletonScript_ListSlots(CSkeletonSprite* sprite, int32_t list);
