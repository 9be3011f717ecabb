/*
 * Holds one shared table of callbacks that starts out as the defaults, so it can be called before
 * anything is installed. Installing swaps a null member for its default, so readers call hooks
 * without null checks.
 */
#include "Animation/SkeletonHooks.h"

namespace {

CSkeletonInstance* NoRecord(CInstance*)
{
    return nullptr;
}

void NoEvent(CInstance*, int32_t) {}

double DefaultFps()
{
    return 30.0;
}

constexpr SkeletonHooks kDefaults{NoRecord, NoEvent, DefaultFps};

constinit SkeletonHooks s_hooks = kDefaults;

} // namespace

void Skeleton_SetHooks(const SkeletonHooks& hooks)
{
    s_hooks.instanceSkeleton = hooks.instanceSkeleton ? hooks.instanceSkeleton : kDefaults.instanceSkeleton;
    s_hooks.performOther = hooks.performOther ? hooks.performOther : kDefaults.performOther;
    s_hooks.fps = hooks.fps ? hooks.fps : kDefaults.fps;
}

void Skeleton_ResetHooks()
{
    s_hooks = kDefaults;
}

const SkeletonHooks& Skeleton_Hooks()
{
    return s_hooks;
}
