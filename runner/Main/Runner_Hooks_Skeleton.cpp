// Skeleton posing reaches the instance that owns a record, its events and
// the game's frame rate through these.
#include "Animation/SkeletonHooks.h"
#include "Archive/GameHeader.h"
#include "Main/Runner.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"

namespace {

constexpr int32_t kOtherEvent = 7;

CSkeletonInstance* InstanceSkeleton(CInstance* instance)
{
    return instance ? instance->GetSkeleton() : nullptr;
}

void PerformOther(CInstance* instance, int32_t subtype)
{
    if (instance) Event_PerformSelf(instance, instance, kOtherEvent, subtype);
}

double GameFps()
{
    if (Archive_NewerFormat()) return double(int32_t(Frame_GameTimer().GetFps()));
    return Room_Current() ? double(Room_Current()->speed) : 30.0;
}

} // namespace

void Runner_InstallSkeletonHooks()
{
    Skeleton_SetHooks({InstanceSkeleton, PerformOther, GameFps});
}
