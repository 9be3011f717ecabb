#include "Animation/Kit/SkSkeletonData.h"

SkAttachment* SkSkin::GetAttachment(int, std::string_view) const { return nullptr; }
SkAttachment* SkSkin::AddAttachment(int, std::unique_ptr<SkAttachment>) { return nullptr; }
int SkSkeletonData::FindBoneIndex(std::string_view) const { return -1; }
int SkSkeletonData::FindSlotIndex(std::string_view) const { return -1; }
const SkSkin* SkSkeletonData::FindSkin(std::string_view) const { return nullptr; }
const SkEventData* SkSkeletonData::FindEvent(std::string_view) const { return nullptr; }
const SkAnimation* SkSkeletonData::FindAnimation(std::string_view) const { return nullptr; }
void SkAnimation_Apply(const SkAnimation&, SkSkeleton&, float, float, bool, std::vector<SkEvent>*,
                       float)
{
}
