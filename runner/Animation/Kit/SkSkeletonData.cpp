/*
 * Looks up skeleton parts by name and keeps each skin's attachments. Skins search an ordered map
 * by slot and name, while the other lookups walk their list from the start and return the first
 * match, so their cost grows with the list. The pointers returned are still owned by the skin or
 * the skeleton data.
 */
#include "Animation/Kit/SkSkeletonData.h"

SkAttachment* SkSkin::GetAttachment(int slotIndex, std::string_view name) const
{
    // The map's comparator accepts a string_view key, so no string is built for a lookup.
    auto it = attachments.find(std::pair<int, std::string_view>(slotIndex, name));
    return it == attachments.end() ? nullptr : it->second.get();
}

SkAttachment* SkSkin::AddAttachment(int slotIndex, std::unique_ptr<SkAttachment> attachment)
{
    if (!attachment) return nullptr;
    SkAttachment* raw = attachment.get();
    // Replacing an entry destroys the old attachment, so no slot may still point at it.
    attachments[std::pair<int, std::string>(slotIndex, raw->name)] = std::move(attachment);
    return raw;
}

int SkSkeletonData::FindBoneIndex(std::string_view name) const
{
    for (const SkBoneData& bone : bones)
        if (bone.name == name) return bone.index;
    return -1;
}

int SkSkeletonData::FindSlotIndex(std::string_view name) const
{
    for (const SkSlotData& slot : slots)
        if (slot.name == name) return slot.index;
    return -1;
}

int SkSkeletonData::FindIkConstraintIndex(std::string_view name) const
{
    for (size_t i = 0; i < ikConstraints.size(); ++i)
        if (ikConstraints[i].name == name) return int(i);
    return -1;
}

int SkSkeletonData::FindPathConstraintIndex(std::string_view name) const
{
    for (size_t i = 0; i < pathConstraints.size(); ++i)
        if (pathConstraints[i].name == name) return int(i);
    return -1;
}

const SkSkin* SkSkeletonData::FindSkin(std::string_view name) const
{
    for (const auto& skin : skins)
        if (skin->name == name) return skin.get();
    return nullptr;
}

const SkEventData* SkSkeletonData::FindEvent(std::string_view name) const
{
    for (const auto& event : events)
        if (event->name == name) return event.get();
    return nullptr;
}

const SkAnimation* SkSkeletonData::FindAnimation(std::string_view name) const
{
    for (const auto& animation : animations)
        if (animation->name == name) return animation.get();
    return nullptr;
}
