// The live pose of one skeleton: bones with local and world values, slots
// with their colour and attachment, the draw order and the current skin.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "Animation/Kit/SkIkConstraint.h"
#include "Animation/Kit/SkPathConstraint.h"
#include "Animation/Kit/SkSkeletonData.h"

struct SkSkeleton;

struct SkBone {
    const SkBoneData* data = nullptr;
    SkSkeleton* skeleton = nullptr;
    SkBone* parent = nullptr;
    // Local values (degrees for the rotation).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Shears (degrees): the x axis turns by rotation + shearX, the y axis by
    // rotation + 90 + shearY.
    float shearX = 0, shearY = 0;
    // The rotation and position used by the last world transform: the
    // local ones, or what a constraint made of them.
    float appliedRotation = 0, appliedX = 0, appliedY = 0;
    // World transform: world = (a b; c d) * local + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float worldSignX = 1, worldSignY = 1;  // signs of the scales down the chain

    void SetToSetupPose();
    // Degrees of the bone's x and y axes in the world.
    float WorldRotationX() const;
    float WorldRotationY() const;
    // Lengths of the bone's x and y axes in the world.
    float WorldScaleX() const;
    float WorldScaleY() const;
};

// A world point, or a world direction (no translation), in the space a
// bone's local position lives in: its parent's, or for the root the
// skeleton's own (y up, before the flips). A parent squashed flat gives 0, 0.
void SkBone_ToParentSpace(const SkSkeleton& skeleton, const SkBone& bone, float wx, float wy, float& lx, float& ly);
void SkBone_DirectionToParentSpace(const SkSkeleton& skeleton, const SkBone& bone, float wx, float wy, float& lx,
                                   float& ly);

// Process-wide: with y down (1) the root's y axis is mirrored, so world y
// grows downward as on screen. Off (0) by default.
void SkBone_SetYDown(int yDown);
int SkBone_IsYDown();

struct SkSlot {
    const SkSlotData* data = nullptr;
    SkBone* bone = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    const SkAttachment* attachment = nullptr;
    // Offsets of the vertices of deformAttachment (see
    // SkVertices_DeformLength), set by deform keys; ignored while the slot
    // shows another attachment.
    std::vector<float> deform;
    const SkAttachment* deformAttachment = nullptr;

    // Shows the attachment (null clears the slot).
    void SetAttachment(const SkAttachment* attachment);
};

struct SkSkeleton {
    const SkSkeletonData* data = nullptr;
    std::vector<std::unique_ptr<SkBone>> bones;  // in data order; bones[0] is the root
    std::vector<std::unique_ptr<SkSlot>> slots;  // in data order
    std::vector<SkSlot*> drawOrder;              // back to front
    std::vector<SkIkConstraint> ikConstraints;   // in data order
    std::vector<SkPathConstraint> pathConstraints;
    const SkSkin* skin = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    float x = 0, y = 0;
    bool flipX = false, flipY = false;

    explicit SkSkeleton(const SkSkeletonData& data);
    SkSkeleton(const SkSkeleton&) = delete;
    SkSkeleton& operator=(const SkSkeleton&) = delete;

    SkBone* RootBone() const { return bones.empty() ? nullptr : bones[0].get(); }
    // World values of every bone from its local values, parents first,
    // then each constraint in turn.
    void UpdateWorldTransform();
    // One bone's world values from its applied rotation and other local
    // values and its parent's world values.
    void UpdateBoneWorld(SkBone& bone) const;
    void SetToSetupPose();  // bones, constraints and slots
    void SetBonesToSetupPose();  // bones and constraints
    // Colours and setup attachments (looked up in the current skin, then the
    // default skin), and the setup draw order.
    void SetSlotsToSetupPose();
    // Switches skin; slots showing an attachment of the old skin show the
    // new skin's attachment of the same name when it has one. With no old
    // skin the setup attachments the new skin has are shown.
    void SetSkin(const SkSkin* skin);
    // False (and no change) when the data has no skin of that name.
    bool SetSkinByName(std::string_view name);
    SkBone* FindBone(std::string_view name) const;
    SkSlot* FindSlot(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    // The attachment for the slot in the current skin, else in the default
    // skin; null when neither has it.
    const SkAttachment* GetAttachment(int slotIndex, std::string_view name) const;
    // Shows that attachment on that slot (empty name clears); false when
    // the slot or the attachment is missing.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
};
