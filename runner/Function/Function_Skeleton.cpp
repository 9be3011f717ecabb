// The skeleton builtins: animations, frames, skins and attachments of the
// calling instance's skeleton, bone values through ds_maps, bounding
// polygons, listing a skeleton sprite's contents into ds_lists, and drawing
// skeleton sprites with explicit parameters.
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonSprite.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/Shader_CornerId.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// Finds the calling instance's skeleton. A call without an instance gives null just like an
// instance without a skeleton, so the builtins below handle both with one test.
CSkeletonInstance* Record(CInstance* self)
{
    return self ? self->GetSkeleton() : nullptr;
}

// The skeleton of a sprite index, or null for no sprite or another kind.
CSkeletonSprite* SkeletonOf(int32_t sprite)
{
    CSprite* s = Sprite_Get(sprite);
    // The kind is tested before m_skeleton is used, so sprites of other kinds never reach the
    // skeleton code.
    return s && s->m_kind == SpriteKind_Skeleton ? s->m_skeleton : nullptr;
}

// Turns the result into a new one-row array of the given items. The old value is released before
// its fields are overwritten. The items stay the caller's, who releases any string among them
// afterwards.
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
    // Room for four values, so count must not exceed 4; the bounding box builtin passes exactly
    // that many.
    RValue items[4];
    for (int32_t i = 0; i < count; ++i) RValue_SetReal(&items[i], values[i]);
    SetArray(result, items, count);
}

// --- Animations ---

FUNCTION_BUILTIN(F_ShaderEnableCornerId)
{
    Shader_EnableCornerId(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_SkeletonAnimationSet)
{
    CSkeletonInstance* r = Record(self);
    // No skeleton gives 0 here, while the form with a track gives -1. Scripts can tell success
    // from failure in both, but the failure values differ.
    if (!r) return Real(result, 0);
    r->SetAnimation(Arg_GetString(args, 0));
    // The new animation starts from its beginning, so the instance's frame position goes back to 0
    // with it.
    self->m_imageIndex = 0;
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAnimationSetExt)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    const char* name = Arg_GetString(args, 0);
    const int32_t track = Arg_GetInt32(args, 1);
    r->SetAnimationOnTrack(name, track);
    // Only track 0 is tied to the instance's image index. Changing another track leaves the frame
    // position as it is.
    if (track == 0) self->m_imageIndex = 0;
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAnimationGet)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return void(RValue_SetString(result, nullptr));
    // One function serves two builtins: skeleton_animation_get passes no argument and reads track
    // 0, and skeleton_animation_get_ext passes the track.
    const int32_t track = argc == 1 ? Arg_GetInt32(args, 0) : 0;
    RValue_SetString(result, r->GetAnimationName(track));
}

FUNCTION_BUILTIN(F_SkeletonAnimationMix)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    // Takes two animation names and a float for the pair. Success is 1, and a missing skeleton
    // returned -1 above.
    r->SetMix(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetFloat(args, 2));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAnimationClear)
{
    if (CSkeletonInstance* r = Record(self)) r->ClearTrack(Arg_GetInt32(args, 0));
    // The answer is 0 with or without a skeleton, so a script cannot tell from it whether a track
    // was cleared.
    Real(result, 0);
}

FUNCTION_BUILTIN(F_SkeletonAnimationGetDuration)
{
    CSkeletonInstance* r = Record(self);
    // Without a skeleton the duration is 0, as are the frame count and the current frame in the
    // builtins below. Scripts that divide by these values need their own check.
    Real(result, r ? r->GetAnimationDuration(Arg_GetString(args, 0)) : 0);
}

FUNCTION_BUILTIN(F_SkeletonAnimationGetFrames)
{
    CSkeletonInstance* r = Record(self);
    Real(result, r ? r->GetAnimationFrames(Arg_GetString(args, 0)) : 0);
}

FUNCTION_BUILTIN(F_SkeletonAnimationGetFrame)
{
    CSkeletonInstance* r = Record(self);
    // The argument is a track number, as in skeleton_animation_set_frame.
    Real(result, r ? r->GetFrame(Arg_GetInt32(args, 0)) : 0);
}

FUNCTION_BUILTIN(F_SkeletonAnimationSetFrame)
{
    // The frame is passed as a float, so a position between two frames is kept on its way to the
    // skeleton.
    if (CSkeletonInstance* r = Record(self)) r->SetFrame(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
    Real(result, 0);
}

// --- Skins and attachments ---

FUNCTION_BUILTIN(F_SkeletonSkinSet)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    // The result below says only that a skeleton was there; what SetSkin did with the name is not
    // reported.
    r->SetSkin(Arg_GetString(args, 0));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonSkinGet)
{
    CSkeletonInstance* r = Record(self);
    // The name is asked for only when there is a skeleton; otherwise a null string goes into the
    // result.
    RValue_SetString(result, r ? r->GetSkinName() : nullptr);
}

// Puts an attachment into a slot of the calling instance's skeleton. The second argument is either
// the attachment's name or a sprite index, and its value kind decides which.
FUNCTION_BUILTIN(F_SkeletonAttachmentSet)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    const char* slot = Arg_GetString(args, 0);
    const char* name = nullptr;
    // The kind is tested first so that a string is never read as a sprite number. An index without
    // a sprite leaves name null, and that null goes on to SetAttachment.
    if (RValue_Kind(&args[1]) == VALUE_STRING) {
        name = Arg_GetString(args, 1);
    } else if (CSprite* s = Sprite_Get(Arg_GetInt32(args, 1))) {
        // A sprite shows as an attachment named after it, made on first use.
        name = s->m_name;
        // Looked up before it is made, so repeated calls with the same sprite reuse one
        // attachment. A new one takes subimage 0 and the sprite's own origin.
        if (name && !r->FindAttachment(slot, name))
            r->CreateAttachmentFromSprite(name, s, 0, float(s->m_xOrigin), float(s->m_yOrigin), 1, 1, 0);
    }
    r->SetAttachment(slot, name, false);
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonAttachmentGet)
{
    CSkeletonInstance* r = Record(self);
    RValue_SetString(result, r ? r->GetAttachmentName(Arg_GetString(args, 0)) : nullptr);
}

FUNCTION_BUILTIN(F_SkeletonAttachmentCreate)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    const char* name = Arg_GetString(args, 0);
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 1));
    const int32_t subimage = Arg_GetInt32(args, 2);
    // Refuses a missing sprite and a negative subimage before anything is created, and answers -1
    // as for a missing skeleton.
    if (!s || subimage < 0) return Real(result, -1);
    // Arguments 3 to 7 are handed over in script order, while skeleton_attachment_set fills the
    // same places with the sprite's origin, 1, 1 and 0.
    r->CreateAttachmentFromSprite(name, s, subimage, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                                  Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SkeletonCollisionDrawSet)
{
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    // Stored on this instance's skeleton, so other instances with the same sprite are not
    // affected.
    r->m_drawCollision = Arg_GetBool(args, 0);
    Real(result, 1);
}

// --- Bones ---

template <bool (CSkeletonInstance::*Op)(const char*, int32_t)>
void BoneOp(RValue* result, CInstance* self, RValue* args)
{
    // Op is a member function chosen at compile time, which lets the four bone builtins share this
    // body. They differ only in that parameter and take a bone name and a map number. The result
    // is -1 without a skeleton, 0 when the operation returns false and 1 when it returns true.
    CSkeletonInstance* r = Record(self);
    if (!r) return Real(result, -1);
    Real(result, (r->*Op)(Arg_GetString(args, 0), Arg_GetInt32(args, 1)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_SkeletonBoneDataGet)
{
    BoneOp<&CSkeletonInstance::GetBoneData>(result, self, args);
}
FUNCTION_BUILTIN(F_SkeletonBoneDataSet)
{
    BoneOp<&CSkeletonInstance::SetBoneData>(result, self, args);
}
FUNCTION_BUILTIN(F_SkeletonBoneStateGet)
{
    BoneOp<&CSkeletonInstance::GetBoneState>(result, self, args);
}
FUNCTION_BUILTIN(F_SkeletonBoneStateSet)
{
    BoneOp<&CSkeletonInstance::SetBoneState>(result, self, args);
}

// --- Bounds ---

FUNCTION_BUILTIN(F_SkeletonGetMinMax)
{
    float v[4] = {0, 0, 0, 0};
    CSkeletonInstance* r = Record(self);
    // All four values are cleared again on failure, because GetMinMax receives pointers to them
    // and may have written some before giving up. The script then gets four zeros.
    if (!r || !r->GetMinMax(&v[0], &v[1], &v[2], &v[3])) v[0] = v[1] = v[2] = v[3] = 0;
    SetRealArray(result, v, 4);
}

FUNCTION_BUILTIN(F_SkeletonGetNumBounds)
{
    CSkeletonInstance* r = Record(self);
    // The count sets the range for skeleton_get_bounds, and 0 without a skeleton lets a script's
    // loop end at once.
    Real(result, r ? r->GetNumBounds() : 0);
}

// Returns one bounding polygon as a flat array: element 0 is the number of points, element 1 the
// name, and the coordinates follow from element 2, two for each point. Three points therefore make
// eight elements, 0 to 7.
FUNCTION_BUILTIN(F_SkeletonGetBounds)
{
    CSkeletonInstance* r = Record(self);
    const char* name = nullptr;
    int32_t count = 0;
    const float* points = nullptr;
    // The three locals are filled by GetBounds and used only after it succeeds. A missing skeleton
    // and a refused index share the fallback, an array of just a zero count and a name.
    if (!r || !r->GetBounds(Arg_GetInt32(args, 0), &name, &count, &points)) {
        RValue items[2];
        RValue_SetReal(&items[0], 0);
        // Gives the local value defined flags and a plain kind before the string is stored in it.
        items[1].flags = 0;
        items[1].kind = VALUE_REAL;
        RValue_SetString(&items[1], "");
        SetArray(result, items, 2);
        // The local string is given up only after SetArray has stored it in the result.
        RValue_Release(&items[1]);
        return;
    }
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    RValue item;
    // Starts at the highest index so the row grows once. With three points, i runs from 5 to 0 and
    // points[5] lands in element 7.
    for (int32_t i = 2 * count - 1; i >= 0; --i) {
        RValue_SetReal(&item, points[i]);
        ValueArray_SetElement(result, &item, 2 + i);
    }
    // The same local is used again for the name, so its fields are set back to a plain real first.
    item.flags = 0;
    item.kind = VALUE_REAL;
    // A polygon without a name must still give a string, so null is replaced here.
    RValue_SetString(&item, name ? name : "");
    ValueArray_SetElement(result, &item, 1);
    // Gives up the local string before the value is reused for the count; otherwise that reference
    // would be lost.
    RValue_Release(&item);
    RValue_SetReal(&item, count);
    ValueArray_SetElement(result, &item, 0);
}

// --- Drawing ---

FUNCTION_BUILTIN(F_DrawSkeleton)
{
    // A sprite that is missing or not a skeleton draws nothing and raises no error. The calling
    // instance is handed on as the last parameter, which the time-based form below does not do.
    if (CSkeletonSprite* k = SkeletonOf(Arg_GetInt32(args, 0)))
        k->DrawWithInstance(Arg_GetString(args, 1), Arg_GetString(args, 2), Arg_GetInt32(args, 3),
                            Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                            Arg_GetFloat(args, 7), Arg_GetFloat(args, 8), Arg_GetUInt32(args, 9),
                            Arg_GetFloat(args, 10), self);
    // The same -1 whether something was drawn or not.
    Real(result, -1);
}

FUNCTION_BUILTIN(F_DrawSkeletonTime)
{
    // Argument 3 is read as a float here because it is a time; draw_skeleton reads an integer
    // frame in that place.
    if (CSkeletonSprite* k = SkeletonOf(Arg_GetInt32(args, 0)))
        k->DrawAtTime(Arg_GetString(args, 1), Arg_GetString(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                      Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetFloat(args, 8),
                      Arg_GetUInt32(args, 9), Arg_GetFloat(args, 10));
    Real(result, -1);
}

FUNCTION_BUILTIN(F_DrawSkeletonInstance)
{
    // Set first, so each early return below already has its result. Success leaves the same -1.
    Real(result, -1);
    const int32_t id = Arg_GetInt32(args, 0);
    // A negative id is not looked up at all and ends in the same message as an unknown instance.
    CInstance* inst = id >= 0 ? Instance_Find(id) : nullptr;
    if (!inst) {
        g_DebugConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* r = inst->GetSkeleton();
    if (!r) {
        g_DebugConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // The sprite comes from the instance's current index, which is a separate source from its
    // skeleton record. If that sprite is not a skeleton, nothing is drawn and no message appears.
    CSkeletonSprite* k = SkeletonOf(inst->m_spriteIndex);
    if (!k) return;
    // Read as a float and cut toward zero, so 2.9 selects frame 2.
    const int32_t frame = int32_t(Arg_GetFloat(args, 3));
    // Only the skeleton and the sprite come from the found instance. The remaining values are the
    // script's arguments, so the instance's own position is not read here.
    k->DrawInstanceCopy(*r, Arg_GetString(args, 1), Arg_GetString(args, 2), frame, Arg_GetFloat(args, 4),
                        Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetFloat(args, 8),
                        Arg_GetUInt32(args, 9), Arg_GetFloat(args, 10));
}

FUNCTION_BUILTIN(F_DrawSkeletonCollision)
{
    // Needs only a sprite, not an instance: the animation name, frame and placement all come from
    // the arguments.
    if (CSkeletonSprite* k = SkeletonOf(Arg_GetInt32(args, 0)))
        k->DrawCollision(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                         Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7));
    Real(result, -1);
}

// --- Listing a sprite's contents ---

template <void (CSkeletonSprite::*List)(int32_t) const>
void ListInto(RValue* result, RValue* args, const char* notSkeleton)
{
    // Stays the result on every path, success included; the script finds the outcome in the list,
    // not in the return value.
    Real(result, -1);
    CSkeletonSprite* k = SkeletonOf(Arg_GetInt32(args, 0));
    // The text comes from the calling builtin, so the error can name it although the body is
    // shared.
    if (!k) return Error_ReportRuntime(notSkeleton, false);
    const int32_t list = Arg_GetInt32(args, 1);
    // The List methods return nothing and take just the id, so the list is checked here before one
    // is called. A missing list ends the call without an error.
    if (!DsIdTable_Find(g_DsListTable, list)) return;
    (k->*List)(list);
}

FUNCTION_BUILTIN(F_SkeletonAnimationList)
{
    ListInto<&CSkeletonSprite::ListAnimations>(result, args, "skeleton_animation_list: Sprite is not a Skeleton");
}
FUNCTION_BUILTIN(F_SkeletonSkinList)
{
    ListInto<&CSkeletonSprite::ListSkins>(result, args, "skeleton_skin_list: Sprite is not a Skeleton");
}
FUNCTION_BUILTIN(F_SkeletonSlotData)
{
    ListInto<&CSkeletonSprite::ListSlots>(result, args, "skeleton_slot_map: Sprite is not a Skeleton");
}

} // namespace

void Function_Skeleton_Register()
{
    Builtin_Register("shader_enable_corner_id", F_ShaderEnableCornerId, 1, 0);
    Builtin_Register("skeleton_animation_set", F_SkeletonAnimationSet, 1, 0);
    Builtin_Register("skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2, 0);
    // This entry and the next share one function, which tells them apart by argc. Their counts of
    // 0 and 1 must therefore stay different.
    Builtin_Register("skeleton_animation_get", F_SkeletonAnimationGet, 0, 0);
    Builtin_Register("skeleton_animation_get_ext", F_SkeletonAnimationGet, 1, 0);
    Builtin_Register("skeleton_animation_mix", F_SkeletonAnimationMix, 3, 0);
    Builtin_Register("skeleton_animation_clear", F_SkeletonAnimationClear, 1, 0);
    Builtin_Register("skeleton_animation_get_duration", F_SkeletonAnimationGetDuration, 1, 0);
    Builtin_Register("skeleton_animation_get_frames", F_SkeletonAnimationGetFrames, 1, 0);
    Builtin_Register("skeleton_animation_get_frame", F_SkeletonAnimationGetFrame, 1, 0);
    Builtin_Register("skeleton_animation_set_frame", F_SkeletonAnimationSetFrame, 2, 0);
    Builtin_Register("skeleton_skin_set", F_SkeletonSkinSet, 2, 0);
    Builtin_Register("skeleton_skin_get", F_SkeletonSkinGet, 2, 0);
    Builtin_Register("skeleton_attachment_set", F_SkeletonAttachmentSet, 2, 0);
    Builtin_Register("skeleton_attachment_get", F_SkeletonAttachmentGet, 2, 0);
    Builtin_Register("skeleton_attachment_create", F_SkeletonAttachmentCreate, 8, 0);
    Builtin_Register("skeleton_collision_draw_set", F_SkeletonCollisionDrawSet, 1, 0);
    Builtin_Register("skeleton_bone_data_get", F_SkeletonBoneDataGet, 2, 0);
    Builtin_Register("skeleton_bone_data_set", F_SkeletonBoneDataSet, 2, 0);
    Builtin_Register("skeleton_bone_state_get", F_SkeletonBoneStateGet, 2, 0);
    Builtin_Register("skeleton_bone_state_set", F_SkeletonBoneStateSet, 2, 0);
    Builtin_Register("skeleton_get_minmax", F_SkeletonGetMinMax, 0, 0);
    Builtin_Register("skeleton_get_num_bounds", F_SkeletonGetNumBounds, 0, 0);
    Builtin_Register("skeleton_get_bounds", F_SkeletonGetBounds, 1, 0);
    Builtin_Register("draw_skeleton", F_DrawSkeleton, 11, 0);
    Builtin_Register("draw_skeleton_time", F_DrawSkeletonTime, 11, 0);
    Builtin_Register("draw_skeleton_instance", F_DrawSkeletonInstance, 11, 0);
    Builtin_Register("draw_skeleton_collision", F_DrawSkeletonCollision, 9, 0);
    Builtin_Register("skeleton_animation_list", F_SkeletonAnimationList, 2, 0);
    Builtin_Register("skeleton_skin_list", F_SkeletonSkinList, 2, 0);
    Builtin_Register("skeleton_slot_data", F_SkeletonSlotData, 2, 0);
}
