// Bone values between a skeleton record and ds_maps: the setup data shared by
// every record of the sprite, or the record's own current values. Reading
// adds the keys a map lacks (keys it holds keep their values); writing takes
// the keys the map holds and leaves the bone's other values alone.
#include <cstring>

#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsIdTable.h"

namespace {

// Moves bone values by key between a ds_map and either a bone's setup data or its current values.
// Each of the four methods takes the ds lock, resolves bone and map through Find, and gives up
// with false if either is missing. The setters go through ReadFloat, which leaves its target
// untouched when the key is absent, so a map holding only "x" changes only x. Nothing here
// recomputes world transforms; that is left to the next pose or bounds update.
bool ReadFloat(CDS_KeyMap* map, const char* key, float* out)
{
    RValue k;
    RValue_SetUndefined(&k);
    RValue_InitString(&k, key);
    KeyMapEntry* e = map->Find(&k);
    RValue_Release(&k);
    if (!e) return false;
    *out = float(RValue_ToReal(&e->value));
    return true;
}

struct BoneAccess {
    SkBone* bone = nullptr;
    CDS_KeyMap* map = nullptr;
};

// Call with the ds lock held and keep it while the map is in use, as the result carries a bare
// pointer from the map table. Either member may be null and callers test both.
BoneAccess Find(SkeletonKitState* kit, const char* bone, int32_t mapId)
{
    BoneAccess a;
    if (!kit || !kit->skeleton || !bone) return a;
    a.bone = kit->skeleton->FindBone(bone);
    a.map = Ds_MapTable().Get(mapId);
    return a;
}

} // namespace

bool CSkeletonInstance::GetBoneData(const char* bone, int32_t mapId)
{
    DsScopedLock lock;
    const BoneAccess a = Find(m_kit, bone, mapId);
    if (!a.bone || !a.map) return false;
    const SkBoneData& d = *a.bone->data;
    a.map->AddEntry("length", d.length, nullptr);
    a.map->AddEntry("x", d.x, nullptr);
    a.map->AddEntry("y", d.y, nullptr);
    a.map->AddEntry("angle", d.rotation, nullptr);
    a.map->AddEntry("xscale", d.scaleX, nullptr);
    a.map->AddEntry("yscale", d.scaleY, nullptr);
    // The root bone has no parent, so its map gets no "parent" key.
    if (a.bone->parent) a.map->AddEntry("parent", 0, a.bone->parent->data->name.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneData(const char* bone, int32_t mapId)
{
    DsScopedLock lock;
    const BoneAccess a = Find(m_kit, bone, mapId);
    if (!a.bone || !a.map) return false;
    // The setup data belongs to the sprite; every record of it sees the change.
    SkBoneData& d = const_cast<SkBoneData&>(*a.bone->data);
    ReadFloat(a.map, "length", &d.length);
    ReadFloat(a.map, "x", &d.x);
    ReadFloat(a.map, "y", &d.y);
    ReadFloat(a.map, "angle", &d.rotation);
    ReadFloat(a.map, "xscale", &d.scaleX);
    ReadFloat(a.map, "yscale", &d.scaleY);
    return true;
}

// Local values are the current ones, while the world values date from the last world transform
// update. An x just written by SetBoneState shows in "x" at once but in "worldX" only after that
// update.
bool CSkeletonInstance::GetBoneState(const char* bone, int32_t mapId)
{
    DsScopedLock lock;
    const BoneAccess a = Find(m_kit, bone, mapId);
    if (!a.bone || !a.map) return false;
    const SkBone& b = *a.bone;
    a.map->AddEntry("x", b.x, nullptr);
    a.map->AddEntry("y", b.y, nullptr);
    a.map->AddEntry("angle", b.rotation, nullptr);
    a.map->AddEntry("xscale", b.scaleX, nullptr);
    a.map->AddEntry("yscale", b.scaleY, nullptr);
    if (b.parent) a.map->AddEntry("parent", 0, b.parent->data->name.c_str());
    a.map->AddEntry("worldX", b.worldX, nullptr);
    a.map->AddEntry("worldY", b.worldY, nullptr);
    a.map->AddEntry("worldAngleX", b.WorldRotationX(), nullptr);
    a.map->AddEntry("worldAngleY", b.WorldRotationY(), nullptr);
    a.map->AddEntry("worldScaleX", b.WorldScaleX(), nullptr);
    a.map->AddEntry("worldScaleY", b.WorldScaleY(), nullptr);
    a.map->AddEntry("appliedAngle", b.appliedRotation, nullptr);
    a.map->AddEntry("worldSignX", b.worldSignX, nullptr);
    a.map->AddEntry("worldSignY", b.worldSignY, nullptr);
    return true;
}

// Only local values can be written; world keys in the map are ignored because they are derived. In
// the pose event a change lands after the animation was applied and before the world transform, so
// it shows in that pose. A later Pose puts the root bone's scale and angle back to the ones it is
// given.
bool CSkeletonInstance::SetBoneState(const char* bone, int32_t mapId)
{
    DsScopedLock lock;
    const BoneAccess a = Find(m_kit, bone, mapId);
    if (!a.bone || !a.map) return false;
    SkBone& b = *a.bone;
    ReadFloat(a.map, "x", &b.x);
    ReadFloat(a.map, "y", &b.y);
    ReadFloat(a.map, "angle", &b.rotation);
    ReadFloat(a.map, "xscale", &b.scaleX);
    ReadFloat(a.map, "yscale", &b.scaleY);
    return true;
}
