#include "Run/Instance_Script.h"

#include "Object/Instance.h"
#include "Run/Run_Query.h"

namespace {

constexpr int32_t kNoone = -4;

} // namespace

bool Place_Meeting(CInstance* self, CInstance* other, float x, float y, int32_t target)
{
    if (!self || target == kNoone) return false;
    if (target == -1) target = self->m_id;
    if (target == -2) {
        if (!other) return false;
        target = other->m_id;
    }
    return Query_InstancePlace(self, x, y, target) != nullptr;
}

void Motion_Set(CInstance* instance, float direction, float speed)
{
    instance->SetDirection(direction);
    instance->SetSpeed(speed);
}

void Motion_Add(CInstance* instance, float direction, float speed)
{
    instance->AddMotion(direction, speed);
}

void Path_StartOnInstance(CInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute)
{
    instance->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void Path_EndOnInstance(CInstance* instance)
{
    instance->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}
