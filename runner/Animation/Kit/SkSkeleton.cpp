#include "Animation/Kit/SkSkeleton.h"

void SkBone::SetToSetupPose() {}
float SkBone::WorldRotationX() const { return 0; }
float SkBone::WorldRotationY() const { return 0; }
float SkBone::WorldScaleX() const { return 0; }
float SkBone::WorldScaleY() const { return 0; }
void SkBone_SetYDown(int) {}
int SkBone_IsYDown() { return 0; }
void SkSlot::SetAttachment(const SkAttachment* a) { attachment = a; }
SkSkeleton::SkSkeleton(const SkSkeletonData& d) : data(&d) {}
void SkSkeleton::UpdateWorldTransform() {}
void SkSkeleton::SetToSetupPose() {}
void SkSkeleton::SetBonesToSetupPose() {}
void SkSkeleton::SetSlotsToSetupPose() {}
void SkSkeleton::SetSkin(const SkSkin* s) { skin = s; }
bool SkSkeleton::SetSkinByName(std::string_view) { return false; }
SkBone* SkSkeleton::FindBone(std::string_view) const { return nullptr; }
SkSlot* SkSkeleton::FindSlot(std::string_view) const { return nullptr; }
int SkSkeleton::FindSlotIndex(std::string_view) const { return -1; }
const SkAttachment* SkSkeleton::GetAttachment(int, std::string_view) const { return nullptr; }
bool SkSkeleton::SetAttachment(std::string_view, std::string_view) { return false; }
