// The kit objects behind a skeleton record and a skeleton sprite (shared by
// the wrapper's sources only).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Animation/Kit/Kit.h"

struct SkeletonKitSprite {
    std::unique_ptr<SkAtlas> atlas;
    std::unique_ptr<SkSkeletonJson> reader;
    std::unique_ptr<SkSkeletonData> data;
};

// An animation event held until the apply that raised it has returned, so
// that the script it runs may change or drop the record safely.
struct SkeletonPendingEvent {
    int32_t track;
    std::string name;
    int32_t intValue;
    float floatValue;
    std::string text;
};

// Members are destroyed bottom to top: the bounds and skeleton (which point
// at attachments) before the made attachments, those before their atlases.
struct SkeletonKitState {
    const SkSkeletonData* data = nullptr;
    std::vector<std::unique_ptr<SkAtlas>> createdAtlases;
    std::vector<std::unique_ptr<SkAttachment>> created;
    std::unique_ptr<SkAnimationStateData> stateData;
    std::unique_ptr<SkAnimationState> state;
    std::unique_ptr<SkSkeleton> skeleton;
    std::unique_ptr<SkSkeletonBounds> bounds;
    const SkAnimation* current = nullptr;
    std::vector<SkeletonPendingEvent> pending;
    // Reused by the mesh drawer and the clipping.
    std::vector<float> scratch, clipped;
    SkClipping clipping;
};
