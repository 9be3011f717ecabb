/*
 * Builds a live skeleton from shared data and turns the local values of its bones into world
 * matrices. UpdateWorldTransform copies local values into the applied ones, computes the bones in
 * data order, then runs the constraints, which may change what was computed. Slots get their
 * attachments through the current skin with the default skin as fallback, both on a pose reset and
 * when set by name. Changes to local values, flips or position reach the world values only at the
 * next UpdateWorldTransform. The skeleton points into its data throughout, so the data must
 * outlive it and its vectors must not be reallocated.
 */
#include "Animation/Kit/SkSkeleton.h"

#include <cmath>

namespace {

// Shared by all skeletons; a change shows in a skeleton only once its world transform is updated
// again.
constinit int g_yDown = 0;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Zero counts as positive, so the sign products passed down the chain are always 1 or -1.
float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

void SkBone_SetYDown(int yDown) { g_yDown = yDown ? 1 : 0; }
int SkBone_IsYDown() { return g_yDown; }

void SkBone::SetToSetupPose()
{
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

// The matrix columns are the bone's axes in the world: (a, c) is the x axis and (b, d) the y axis.
// With shear or mirroring the two angles need not be 90 degrees apart.
float SkBone::WorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
float SkBone::WorldRotationY() const { return std::atan2(d, b) * kRadToDeg; }
float SkBone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float SkBone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

void SkSlot::SetAttachment(const SkAttachment* shown) { attachment = shown; }

SkSkeleton::SkSkeleton(const SkSkeletonData& skeletonData) : data(&skeletonData)
{
    // Bones come first because slots take pointers to them. Each bone is allocated on its own, so
    // parent and slot pointers do not depend on where the vector keeps its elements.
    bones.reserve(skeletonData.bones.size());
    for (const SkBoneData& boneData : skeletonData.bones) {
        auto bone = std::make_unique<SkBone>();
        bone->data = &boneData;
        bone->skeleton = this;
        // The reader only lets a bone name an earlier one as its parent.
        if (boneData.parent >= 0 && boneData.parent < int(bones.size()))
            bone->parent = bones[boneData.parent].get();
        bone->SetToSetupPose();
        bones.push_back(std::move(bone));
    }
    ikConstraints.reserve(skeletonData.ikConstraints.size());
    for (const SkIkConstraintData& constraintData : skeletonData.ikConstraints) {
        SkIkConstraint constraint;
        constraint.data = &constraintData;
        constraint.SetToSetupPose();
        ikConstraints.push_back(constraint);
    }
    pathConstraints.reserve(skeletonData.pathConstraints.size());
    for (const SkPathConstraintData& constraintData : skeletonData.pathConstraints) {
        SkPathConstraint constraint;
        constraint.data = &constraintData;
        constraint.SetToSetupPose();
        pathConstraints.push_back(constraint);
    }
    slots.reserve(skeletonData.slots.size());
    for (const SkSlotData& slotData : skeletonData.slots) {
        auto slot = std::make_unique<SkSlot>();
        slot->data = &slotData;
        if (slotData.bone >= 0 && slotData.bone < int(bones.size()))
            slot->bone = bones[slotData.bone].get();
        slots.push_back(std::move(slot));
    }
    // Needs the slots and their data pointers in place. No skin is set yet, so setup attachments
    // come from the default skin here.
    SetSlotsToSetupPose();
}

void SkSkeleton::UpdateWorldTransform()
{
    for (auto& bone : bones) {
        // Starts again from the local values, so what constraints did to the applied values in the
        // last update does not pile up.
        bone->appliedRotation = bone->rotation;
        bone->appliedX = bone->x;
        bone->appliedY = bone->y;
        UpdateBoneWorld(*bone);
    }
    // Each constraint sees the bones as the ones before it left them.
    for (const SkConstraintRef& ref : data->constraintOrder) {
        if (ref.path) {
            // A negative index turns into a huge size_t, so this one comparison rejects both ends
            // of the range.
            if (size_t(ref.index) < pathConstraints.size())
                SkPath_ApplyConstraint(*this, pathConstraints[size_t(ref.index)]);
            continue;
        }
        if (size_t(ref.index) >= ikConstraints.size()) continue;
        const int first = SkIk_Apply(*this, ikConstraints[size_t(ref.index)]);
        if (first < 0) continue;
        // Children come after their parents, so redoing everything from the first changed bone
        // reaches all its descendants. UpdateBoneWorld reads the applied values, which keeps the
        // constraint's result.
        for (size_t i = size_t(first); i < bones.size(); ++i) UpdateBoneWorld(*bones[i]);
    }
}

void SkBone_DirectionToParentSpace(const SkSkeleton& s, const SkBone& bone, float wx, float wy, float& lx, float& ly)
{
    if (const SkBone* p = bone.parent) {
        // Multiplies by the inverse of the parent's 2x2 matrix. For a parent turned 90 degrees (a
        // = 0, b = -1, c = 1, d = 0) det is 1 and the world direction (0, 1) becomes (1, 0).
        const float det = p->a * p->d - p->b * p->c;
        if (det == 0) {
            lx = ly = 0;
            return;
        }
        lx = (wx * p->d - wy * p->b) / det;
        ly = (wy * p->a - wx * p->c) / det;
        return;
    }
    // Mirroring undoes itself, so the root's inverse is the same sign change that UpdateBoneWorld
    // applies.
    lx = s.flipX ? -wx : wx;
    ly = (s.flipY != (g_yDown != 0)) ? -wy : wy;
}

void SkBone_ToParentSpace(const SkSkeleton& s, const SkBone& bone, float wx, float wy, float& lx, float& ly)
{
    if (const SkBone* p = bone.parent) {
        if (p->a * p->d - p->b * p->c == 0) {
            lx = ly = 0;
            return;
        }
        SkBone_DirectionToParentSpace(s, bone, wx - p->worldX, wy - p->worldY, lx, ly);
        return;
    }
    SkBone_DirectionToParentSpace(s, bone, wx - s.x, wy - s.y, lx, ly);
}

void SkSkeleton::UpdateBoneWorld(SkBone& bone) const
{
    const float fx = flipX ? -1.0f : 1.0f;
    // flipY and y down cancel each other: with both on, the y axis is not mirrored.
    const float fy = (flipY != (g_yDown != 0)) ? -1.0f : 1.0f;
    // The bone's own rotation, shears and scales, y up.
    const float turnX = (bone.appliedRotation + bone.shearX) * kDegToRad;
    // With rotation 30 and no shear the x axis points at 30 degrees and the y axis at 120.
    const float turnY = (bone.appliedRotation + 90 + bone.shearY) * kDegToRad;
    float la = std::cos(turnX) * bone.scaleX, lb = std::cos(turnY) * bone.scaleY;
    float lc = std::sin(turnX) * bone.scaleX, ld = std::sin(turnY) * bone.scaleY;
    const SkBone* parent = bone.parent;
    if (!parent) {
        // Only the root applies the flips and the skeleton's position directly; children normally
        // receive them through the parent's matrix.
        bone.a = fx * la;
        bone.b = fx * lb;
        bone.c = fy * lc;
        bone.d = fy * ld;
        bone.worldX = fx * bone.appliedX + x;
        bone.worldY = fy * bone.appliedY + y;
        bone.worldSignX = SignOf(bone.scaleX);
        bone.worldSignY = SignOf(bone.scaleY);
        return;
    }
    // The position goes through the parent's full matrix even when the bone does not inherit
    // rotation or scale; those flags affect only the axes below.
    bone.worldX = parent->a * bone.appliedX + parent->b * bone.appliedY + parent->worldX;
    bone.worldY = parent->c * bone.appliedX + parent->d * bone.appliedY + parent->worldY;
    bone.worldSignX = parent->worldSignX * SignOf(bone.scaleX);
    bone.worldSignY = parent->worldSignY * SignOf(bone.scaleY);
    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    const bool inheritRotation = bone.data->inheritRotation;
    const bool inheritScale = bone.data->inheritScale;
    if (inheritRotation && !inheritScale) {
        // The parent's axes without their lengths.
        const float sx = std::sqrt(pa * pa + pc * pc), sy = std::sqrt(pb * pb + pd * pd);
        // An axis (3, 4) of length 5 becomes (0.6, 0.8). An axis of zero length is left alone to
        // avoid dividing by zero.
        if (sx > 0) { pa /= sx; pc /= sx; }
        if (sy > 0) { pb /= sy; pd /= sy; }
    } else if (!inheritRotation) {
        // The flips only, with the parent's scale lengths when inherited.
        const float sx = inheritScale ? parent->WorldScaleX() : 1.0f;
        const float sy = inheritScale ? parent->WorldScaleY() : 1.0f;
        // Lengths are never negative, so mirroring from a parent's negative scale is dropped and
        // only the skeleton's flips remain. With flipX and a parent x scale of 2, pa is -2.
        pa = fx * sx;
        pb = 0;
        pc = 0;
        pd = fy * sy;
    }
    // The product of the parent matrix, as adjusted above, and the local one; the parent stands on
    // the left because the local turn applies first.
    bone.a = pa * la + pb * lc;
    bone.b = pa * lb + pb * ld;
    bone.c = pc * la + pd * lc;
    bone.d = pc * lb + pd * ld;
}

void SkSkeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void SkSkeleton::SetBonesToSetupPose()
{
    for (auto& bone : bones) bone->SetToSetupPose();
    for (SkIkConstraint& constraint : ikConstraints) constraint.SetToSetupPose();
    for (SkPathConstraint& constraint : pathConstraints) constraint.SetToSetupPose();
}

void SkSkeleton::SetSlotsToSetupPose()
{
    // Rebuilds the order from the slots themselves, which undoes any reordering.
    drawOrder.clear();
    drawOrder.reserve(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SkSlot& slot = *slots[i];
        drawOrder.push_back(&slot);
        slot.r = slot.data->r;
        slot.g = slot.data->g;
        slot.b = slot.data->b;
        slot.a = slot.data->a;
        // Offsets belong to one attachment's vertices, so they are dropped together with the
        // pointer that names it.
        slot.deform.clear();
        slot.deformAttachment = nullptr;
        slot.attachment = slot.data->hasAttachment
                              ? GetAttachment(int(i), slot.data->attachmentName)
                              : nullptr;
    }
}

void SkSkeleton::SetSkin(const SkSkin* newSkin)
{
    // A null skin changes no slot: each keeps the attachment it shows, and only later lookups are
    // affected.
    if (newSkin) {
        for (size_t i = 0; i < slots.size(); ++i) {
            SkSlot& slot = *slots[i];
            if (skin) {
                // Keep showing "the same" attachment, now the new skin's.
                if (!slot.attachment) continue;
                // Matches by the attachment's own name; when the new skin has none, the slot keeps
                // the old skin's attachment.
                if (const SkAttachment* a = newSkin->GetAttachment(int(i), slot.attachment->name))
                    slot.attachment = a;
            } else if (slot.data->hasAttachment) {
                if (const SkAttachment* a = newSkin->GetAttachment(int(i), slot.data->attachmentName))
                    slot.attachment = a;
            }
        }
    }
    // Set last, because the loop above tests the old skin to choose its case.
    skin = newSkin;
}

bool SkSkeleton::SetSkinByName(std::string_view name)
{
    const SkSkin* found = data->FindSkin(name);
    if (!found) return false;
    SetSkin(found);
    return true;
}

SkBone* SkSkeleton::FindBone(std::string_view name) const
{
    const int index = data->FindBoneIndex(name);
    // The data's index is used directly here, which works because bones are built in data order,
    // one for each entry.
    return index < 0 ? nullptr : bones[index].get();
}

SkSlot* SkSkeleton::FindSlot(std::string_view name) const
{
    const int index = data->FindSlotIndex(name);
    return index < 0 ? nullptr : slots[index].get();
}

int SkSkeleton::FindSlotIndex(std::string_view name) const { return data->FindSlotIndex(name); }

const SkAttachment* SkSkeleton::GetAttachment(int slotIndex, std::string_view name) const
{
    if (skin)
        if (const SkAttachment* a = skin->GetAttachment(slotIndex, name)) return a;
    // Skips a second search when the default skin is the current one and has already failed.
    if (data->defaultSkin && data->defaultSkin != skin)
        return data->defaultSkin->GetAttachment(slotIndex, name);
    return nullptr;
}

bool SkSkeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName)
{
    const int index = FindSlotIndex(slotName);
    if (index < 0) return false;
    if (attachmentName.empty()) {
        slots[index]->attachment = nullptr;
        return true;
    }
    // Looked up before the slot is touched, so a failed call leaves the slot showing what it did.
    const SkAttachment* a = GetAttachment(index, attachmentName);
    if (!a) return false;
    slots[index]->attachment = a;
    return true;
}
