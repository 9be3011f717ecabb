// What skeleton posing and drawing ask of the layers above them: the
// instance's own skeleton record, the events a pose runs in the instance, and
// the frame rate that turns animation seconds into frames. Main installs the
// real ones; the defaults give no record, run no event and count 30 fps.
#pragma once
#include <cstdint>

class CInstance;
class CSkeletonInstance;

struct SkeletonHooks {
    // The instance's record, made on first need; null when its sprite is not
    // a skeleton sprite.
    CSkeletonInstance* (*instanceSkeleton)(CInstance* instance);
    // Runs the instance's Other event of that subtype with itself as other.
    void (*performOther)(CInstance* instance, int32_t subtype);
    // Frames per second of the game (the frame timer's rate in newer-format
    // games, else the room speed, 30 without a room).
    double (*fps)();
};

void Skeleton_SetHooks(const SkeletonHooks& hooks);
// Back to the defaults (tests).
void Skeleton_ResetHooks();
const SkeletonHooks& Skeleton_Hooks();

// Other-event subtypes: after each pose that names an instance, and for each
// animation event the pose raises.
constexpr int32_t kSkeletonPoseEvent = 58;
constexpr int32_t kSkeletonAnimationEvent = 59;
