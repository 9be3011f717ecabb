/*
 * Answers instance queries and carries out instance commands for scripts. Searches by target run
 * through an instance iterator and skip candidates that are not live, while place and collision
 * tests are handed to the shared queries after their targets or shapes are converted. Motion, path
 * and alarm calls go straight to the instance. Only the alarm calls accept a null instance there;
 * the motion and path calls need a real one.
 */
#include "Run/Instance_Script.h"

#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Object/Instance_Queues.h"
#include "Room/GameRoom.h"
#include "Run/Run_Command.h"
#include "Run/Run_Query.h"

namespace {

constexpr int32_t kNoone = -4;

} // namespace

CInstance* Query_InstanceFind(int32_t n, int32_t target, CInstance* self, CInstance* other)
{
    // Starts at -1 so that the first live instance counts as 0. A negative n is never reached and
    // gives null.
    int32_t counter = -1;
    for (CInstanceIterator it(target, self, other, false); it.Current(); it.Next()) {
        CInstance* inst = it.Current();
        if (!inst->IsLive()) continue;
        if (++counter == n) return inst;
    }
    return nullptr;
}

bool Instance_Exists(CInstance* self, CInstance* other, int32_t target)
{
    for (CInstanceIterator it(target, self, other, false); it.Current(); it.Next())
        if (it.Current()->IsLive()) return true;
    return false;
}

int32_t Instance_CountTarget(CInstance* self, CInstance* other, int32_t target)
{
    // Self and other are answered here because Query_InstanceNumber is passed neither of them.
    if (target == -1 || target == -2) {
        const CInstance* inst = target == -1 ? self : other;
        return inst && inst->IsLive() ? 1 : 0;
    }
    return Query_InstanceNumber(target);
}

CInstance* Query_ActiveInstanceAt(int32_t n)
{
    CInstance* inst = nullptr;
    // The range check uses the list's count, then the links are followed from the head, so the
    // cost grows with n: place 2 takes two steps.
    if (Room_Current() && n >= 0 && n < Room_Current()->activeInstances.count) {
        inst = Room_Current()->activeInstances.head;
        for (int32_t i = 0; i < n && inst; ++i) inst = inst->m_roomNext;
    }
    return inst;
}

CInstance* Query_CollisionCircle(CInstance* self, float x, float y, float radius, int32_t target, bool precise,
                                 bool notme)
{
    // The circle becomes a square box for the ellipse query: centre 10, 10 with radius 4 gives 6,
    // 6 to 14, 14.
    return Query_CollisionEllipse(self, x - radius, y - radius, x + radius, y + radius, target, precise, notme);
}

bool Query_PositionEmpty(float x, float y)
{
    // Target -3 stands for every instance.
    return !Query_PositionOccupied(x, y, -3);
}

int32_t Instance_CopySelf(CInstance* self, bool perform)
{
    if (!self || !Room_Current()) return kNoone;
    CInstance* copy = Room_Current()->CreateInstance(self->m_x, self->m_y, self->m_objectIndex);
    // The new id is kept aside and restored after CopyFrom, so that the copy cannot end up sharing
    // the source's id.
    const int32_t id = copy->m_id;
    copy->CopyFrom(self, true);
    copy->m_id = id;
    // The copy's entry in the collision tree follows the copied box.
    copy->MarkBoundsDirty();
    Queue_Reorder(copy);
    if (perform) {
        // PreCreate runs before Create, and both run after the copying, so they see the copied
        // values and can change them.
        Event_PerformSelf(copy, copy, 14, 0);
        Event_PerformSelf(copy, copy, 0, 0);
    }
    // Returns the saved number and does not read the copy again, as the events may have acted on
    // it.
    return id;
}

void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target, bool runEvents)
{
    for (CInstanceIterator it(target, self, other, false); it.Current(); it.Next()) {
        CInstance* inst = it.Current();
        // The live test comes right before each destroy, since an earlier one's Destroy event may
        // already have destroyed this instance.
        if (inst->IsLive()) Instance_Destroy(inst, runEvents);
    }
}

bool Place_Meeting(CInstance* self, CInstance* other, float x, float y, int32_t target)
{
    if (!self || target == kNoone) return false;
    // Self and other become instance ids here, because the query below receives only the calling
    // instance and could not resolve other.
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
    // The instance takes a relative flag, hence the inverted absolute.
    instance->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void Path_EndOnInstance(CInstance* instance)
{
    // Path index -1 ends the current path.
    instance->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

void Alarm_SetOn(CInstance* instance, int32_t n, int32_t steps)
{
    if (instance) instance->SetAlarm(n, steps);
}

int32_t Alarm_GetOf(CInstance* instance, int32_t n)
{
    return instance ? instance->GetAlarm(n) : -1;
}
