// The skeleton builtins: animations, frames, skins and attachments of the
// calling instance's skeleton, bone values through ds_maps, bounding
// polygons, drawing skeleton sprites with explicit parameters, and listing a
// skeleton sprite's contents into ds_lists. The rows over the caller's record
// stop with the record's "none" answer before reading any argument; the
// rows over a sprite stop with -1 when it is not a skeleton.
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonSprite.h"
#include "Animation/Skeleton_Script.h"
#include "Code/ValueArray.h"
#include "Debug/Console.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Graphics/Shader_CornerId.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

using namespace binding;

namespace {

void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

CSkeletonInstance* Record(CInstance* self)
{
    return self ? self->GetSkeleton() : nullptr;
}

// The skeleton of a sprite index, or null for no sprite or another kind.
CSkeletonSprite* SkeletonOf(int32_t sprite)
{
    CSprite* s = Sprite_Get(sprite);
    return s && s->m_kind == SpriteKind_Skeleton ? s->m_skeleton : nullptr;
}
bool IsSkeletonSprite(int32_t sprite)
{
    return SkeletonOf(sprite) != nullptr;
}

// The calling instance's skeleton record.
struct Skeleton {
    static constexpr bool kTakesArgument = false;
    static CSkeletonInstance* Read(const RValue*, int, int32_t, CInstance* self) { return Record(self); }
};
// A sprite index read as its skeleton.
struct SkeletonSprite {
    static constexpr bool kTakesArgument = true;
    static CSkeletonSprite* Read(const RValue* args, int index, int32_t)
    {
        return SkeletonOf(Arg_GetInt32(args, index));
    }
};

// The caller has a skeleton record, else the result is Answer.
template <int Answer>
struct OnSkeleton {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance* self)
    {
        if (Record(self)) return true;
        Real(result, Answer);
        return false;
    }
};
// The same for the builtins answering a name: no name without a record.
struct OnSkeletonNamed {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance* self)
    {
        if (Record(self)) return true;
        RValue_SetString(result, nullptr);
        return false;
    }
};
// The drawing builtins answer -1, and draw only a skeleton sprite.
struct DrawsSkeleton {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        Real(result, -1);
        return IsSkeletonSprite(Arg_GetInt32(args, 0));
    }
};

constexpr char kAnimationListNotSkeleton[] = "skeleton_animation_list: Sprite is not a Skeleton";
constexpr char kSkinListNotSkeleton[] = "skeleton_skin_list: Sprite is not a Skeleton";
constexpr char kSlotMapNotSkeleton[] = "skeleton_slot_map: Sprite is not a Skeleton";

void SetArray(RValue* result, const RValue* items, int32_t count)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int32_t i = count - 1; i >= 0; --i) ValueArray_SetElement(result, &items[i], i);
}

void SetRealArray(RValue* result, const float* values, int32_t count)
{
    RValue items[4];
    for (int32_t i = 0; i < count; ++i) RValue_SetReal(&items[i], values[i]);
    SetArray(result, items, count);
}

// Stays hand-written: setting an animation puts the caller's image_index back to 0.
FUNCTION_BUILTIN(F_SkeletonAnimationSet)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, 0);
    r->SetAnimation(Arg_GetString(args, 0));
    self->m_imageIndex = 0;
    Real(result, 1);
}

// Stays hand-written: setting track 0 puts the caller's image_index back to 0.
FUNCTION_BUILTIN(F_SkeletonAnimationSetExt)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    const char* name = Arg_GetString(args, 0);
    const int32_t track = Arg_GetInt32(args, 1);
    r->SetAnimationOnTrack(name, track);
    if (track == 0) self->m_imageIndex = 0;
    Real(result, 1);
}

// Stays hand-written: the kind of the second argument picks an attachment name or a sprite shown as one.
FUNCTION_BUILTIN(F_SkeletonAttachmentSet)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    const char* slot = Arg_GetString(args, 0);
    const char* name = nullptr;
    if (RValue_Kind(&args[1]) == VALUE_STRING) {
        name = Arg_GetString(args, 1);
    } else if (CSprite* s = Sprite_Get(Arg_GetInt32(args, 1))) {
        // A sprite shows as an attachment named after it, made on first use.
        name = s->m_name;
        if (name && !r->FindAttachment(slot, name))
            r->CreateAttachmentFromSprite(name, s, 0, float(s->m_xOrigin), float(s->m_yOrigin), 1, 1, 0);
    }
    r->SetAttachment(slot, name, false);
    Real(result, 1);
}

// Stays hand-written: the placement is read only once the sprite and subimage are found.
FUNCTION_BUILTIN(F_SkeletonAttachmentCreate)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    const char* name = Arg_GetString(args, 0);
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 1));
    const int32_t subimage = Arg_GetInt32(args, 2);
    if (!s || subimage < 0) return Real(result, -1);
    r->CreateAttachmentFromSprite(name, s, subimage, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                                  Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7));
    Real(result, 1);
}

// Stays hand-written: answers an array.
FUNCTION_BUILTIN(F_SkeletonGetMinMax)
{
    float v[4] = {0, 0, 0, 0};
    CSkeletonInstance* r = Record(self);
    if (!r || !r->GetMinMax(&v[0], &v[1], &v[2], &v[3])) v[0] = v[1] = v[2] = v[3] = 0;
    SetRealArray(result, v, 4);
}

// Stays hand-written: answers an array.
FUNCTION_BUILTIN(F_SkeletonGetBounds)
{
    CSkeletonInstance* r = Record(self);
    const char* name = nullptr;
    int32_t count = 0;
    const float* points = nullptr;
    if (!r || !r->GetBounds(Arg_GetInt32(args, 0), &name, &count, &points)) {
        RValue items[2];
        RValue_SetReal(&items[0], 0);
        items[1].flags = 0;
        items[1].kind = VALUE_REAL;
        RValue_SetString(&items[1], "");
        SetArray(result, items, 2);
        RValue_Release(&items[1]);
        return;
    }
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    RValue item;
    for (int32_t i = 2 * count - 1; i >= 0; --i) {
        RValue_SetReal(&item, points[i]);
        ValueArray_SetElement(result, &item, 2 + i);
    }
    item.flags = 0;
    item.kind = VALUE_REAL;
    RValue_SetString(&item, name ? name : "");
    ValueArray_SetElement(result, &item, 1);
    RValue_Release(&item);
    RValue_SetReal(&item, count);
    ValueArray_SetElement(result, &item, 0);
}

// Stays hand-written: draws another instance's record, found by its id, with a
// console notice when it or its record is missing.
FUNCTION_BUILTIN(F_DrawSkeletonInstance)
{
    Real(result, -1);
    const int32_t id = Arg_GetInt32(args, 0);
    CInstance* inst = id >= 0 ? Instance_Find(id) : nullptr;
    if (!inst) {
        Console_Debug()->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* r = inst->GetSkeleton();
    if (!r) {
        Console_Debug()->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    CSkeletonSprite* k = SkeletonOf(inst->m_spriteIndex);
    if (!k) return;
    const int32_t frame = int32_t(Arg_GetFloat(args, 3));
    k->DrawInstanceCopy(*r, Arg_GetString(args, 1), Arg_GetString(args, 2), frame, Arg_GetFloat(args, 4),
                        Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetFloat(args, 8),
                        Arg_GetUInt32(args, 9), Arg_GetFloat(args, 10));
}

} // namespace

void Function_Skeleton_Register()
{
    Bind<Shader_EnableCornerId>("shader_enable_corner_id", 1, 0);
    Builtin_Register("skeleton_animation_set", F_SkeletonAnimationSet, 1, 0);
    Builtin_Register("skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2, 0);
    Bind<SkeletonScript_AnimationName, OnSkeletonNamed, Skeleton, OptionalInt<0>>("skeleton_animation_get", 0, 0);
    Bind<SkeletonScript_AnimationName, OnSkeletonNamed, Skeleton, OptionalInt<0>>("skeleton_animation_get_ext", 1,
                                                                                  0);
    Bind<SkeletonScript_Mix, OnSkeleton<-1>, Skeleton, Text, Text, Float>("skeleton_animation_mix", 3, 0);
    Bind<SkeletonScript_ClearTrack, OnSkeleton<0>, Skeleton, Int>("skeleton_animation_clear", 1, 0);
    Bind<SkeletonScript_Duration, OnSkeleton<0>, Skeleton, Text>("skeleton_animation_get_duration", 1, 0);
    Bind<SkeletonScript_FrameCount, OnSkeleton<0>, Skeleton, Text>("skeleton_animation_get_frames", 1, 0);
    Bind<SkeletonScript_Frame, OnSkeleton<0>, Skeleton, Int>("skeleton_animation_get_frame", 1, 0);
    Bind<SkeletonScript_SetFrame, OnSkeleton<0>, Skeleton, Int, Float>("skeleton_animation_set_frame", 2, 0);
    Bind<SkeletonScript_SetSkin, OnSkeleton<-1>, Skeleton, Text>("skeleton_skin_set", 2, 0);
    Bind<SkeletonScript_SkinName, OnSkeletonNamed, Skeleton>("skeleton_skin_get", 2, 0);
    Builtin_Register("skeleton_attachment_set", F_SkeletonAttachmentSet, 2, 0);
    Bind<SkeletonScript_AttachmentName, OnSkeletonNamed, Skeleton, Text>("skeleton_attachment_get", 2, 0);
    Builtin_Register("skeleton_attachment_create", F_SkeletonAttachmentCreate, 8, 0);
    Bind<SkeletonScript_DrawCollisionShapes, OnSkeleton<-1>, Skeleton, Bool>("skeleton_collision_draw_set", 1, 0);
    Bind<SkeletonScript_GetBoneData, OnSkeleton<-1>, Skeleton, Text, Int>("skeleton_bone_data_get", 2, 0);
    Bind<SkeletonScript_SetBoneData, OnSkeleton<-1>, Skeleton, Text, Int>("skeleton_bone_data_set", 2, 0);
    Bind<SkeletonScript_GetBoneState, OnSkeleton<-1>, Skeleton, Text, Int>("skeleton_bone_state_get", 2, 0);
    Bind<SkeletonScript_SetBoneState, OnSkeleton<-1>, Skeleton, Text, Int>("skeleton_bone_state_set", 2, 0);
    Builtin_Register("skeleton_get_minmax", F_SkeletonGetMinMax, 0, 0);
    Bind<SkeletonScript_BoundsCount, OnSkeleton<0>, Skeleton>("skeleton_get_num_bounds", 0, 0);
    Builtin_Register("skeleton_get_bounds", F_SkeletonGetBounds, 1, 0);
    Bind<SkeletonScript_Draw, DrawsSkeleton, SkeletonSprite, Text, Text, Int, Float, Float, Float, Float, Float, UInt,
         Float, Self>("draw_skeleton", 11, 0);
    Bind<SkeletonScript_DrawAtTime, DrawsSkeleton, SkeletonSprite, Text, Text, Float, Float, Float, Float, Float,
         Float, UInt, Float>("draw_skeleton_time", 11, 0);
    Builtin_Register("draw_skeleton_instance", F_DrawSkeletonInstance, 11, 0);
    Bind<SkeletonScript_DrawCollision, DrawsSkeleton, SkeletonSprite, Text, Int, Float, Float, Float, Float, Float>(
        "draw_skeleton_collision", 9, 0);
    Bind<SkeletonScript_ListAnimations, IfExists<0, IsSkeletonSprite, kAnimationListNotSkeleton, -1>,
         SkeletonSprite, Int>("skeleton_animation_list", 2, 0);
    Bind<SkeletonScript_ListSkins, IfExists<0, IsSkeletonSprite, kSkinListNotSkeleton, -1>, SkeletonSprite, Int>(
        "skeleton_skin_list", 2, 0);
    Bind<SkeletonScript_ListSlots, IfExists<0, IsSkeletonSprite, kSlotMapNotSkeleton, -1>, SkeletonSprite, Int>(
        "skeleton_slot_data", 2, 0);
}
