/*
 * Holds the current event record and runs handlers while keeping that record right.
 * Event_PerformSelf, Event_PerformAll and Event_PerformInherited go through Event_Perform, which
 * filters events while a room change is pending, and then PerformEvent, which finds and runs the
 * handler. Timeline moments take their own path but save and restore the same record.
 */
#include "Object/Event_Perform.h"

#include "Debug/ErrorState.h"
#include "Debug/Error_Runtime.h"
#include "Object/Event.h"
#include "Object/Event_Current.h"
#include "Object/Instance.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Room/Room_Pending.h"
#include "Script/Script_Table.h"
#include "Timeline/TimeLine.h"

namespace {
Event_State s_event;
} // namespace

Event_State& Event_GetState()
{
    return s_event;
}

void Event_ResetState()
{
    s_event = Event_State{};
}

void Event_SetCurrent(int32_t type, int32_t number)
{
    s_event.current.type = type;
    s_event.current.number = number;
}

void Event_SetCurrentObject(int32_t object)
{
    s_event.current.object = object;
}

namespace {

bool RoomIsPersistent()
{
    return Room_Current() && Room_Current()->persistent;
}

} // namespace

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    CEvent* event = nullptr;
    int32_t defining = -1;
    Event_FindHandler(objectIndex, type, subtype, &event, &defining);
    if (!event) return;
    // Depth is raised before the test and lowered on both ways out, so a refused event leaves the
    // count as it was.
    if (++s_event.depth > EVENT_MAX_DEPTH) {
        Error_Runtime("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
        --s_event.depth;
        return;
    }
    // A handler can trigger further events, so the record is copied here and put back afterwards;
    // the outer handler then sees its own type, number and object again.
    const CurrentEvent saved = s_event.current;
    s_event.current.type = type;
    s_event.current.number = subtype;
    // Stores the object that defines the handler, not the instance's own. If object 5 inherits
    // from 3 and 3 from 1, a handler found in 3 records 3, and Event_PerformInherited goes on to 1
    // instead of running 3 again.
    s_event.current.object = defining;
    event->Execute(self, other);
    --s_event.depth;
    s_event.current = saved;
}

void Event_Perform(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    // Type 12 runs even while a room change is pending, but not once an error has occurred.
    if (type == 12) {
        if (Error_GetState().occurred) return;
    } else if (Room_Pending() != RoomRequest::None) {
        // With a room change pending, only a persistent instance or room still gets events, and
        // only of the types listed below.
        const bool persistent = (self && self->m_persistent) || RoomIsPersistent();
        if (!persistent) return;
        if (type != 0 && type != 1 && type != 2 && type != 7 && type != 14) return;
    }
    PerformEvent(self, other, objectIndex, type, subtype);
}

void Event_PerformSelf(CInstance* self, CInstance* other, int32_t type, int32_t subtype)
{
    if (!self) return;
    Event_Perform(self, other, self->m_objectIndex, type, subtype);
}

void Event_PerformUser(CInstance* self, CInstance* other, int32_t n)
{
    // User events are "other" events (type 7) from subtype 10 on.
    constexpr int32_t kEventOther = 7;
    constexpr int32_t kUserEventBase = 10;
    // Added as unsigned because n comes from the caller and signed overflow is undefined; n 2
    // gives subtype 12.
    Event_PerformSelf(self, other, kEventOther, int32_t(uint32_t(n) + kUserEventBase));
}

void Event_PerformAll(int32_t type, int32_t subtype)
{
    if (Room_Pending() != RoomRequest::None || !Room_Current()) return;
    for (CInstance* inst = Room_Current()->activeInstances.head; inst;) {
        // Read before the event runs, since the handler may unlink the instance from the room.
        CInstance* next = inst->m_roomNext;
        if (inst->IsLive()) Event_Perform(inst, inst, inst->m_objectIndex, type, subtype);
        inst = next;
    }
}

void Event_PerformInherited(CInstance* self, CInstance* other)
{
    CObjectType* current = ObjectType_Find(s_event.current.object);
    // Nothing runs when the current object is unknown or has no existing parent.
    if (!current || !Object_Exists(current->m_parentIndex)) return;
    Event_Perform(self, other, current->m_parentIndex, s_event.current.type, s_event.current.number);
}

void Event_PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment)
{
    if (Room_Pending() != RoomRequest::None) return;
    CTimeLine* t = TimeLine_Get(timeline);
    if (!t) return;
    const TimeLineMoment m = t->GetMomentEvent(moment);
    if (m.Empty()) return;
    const CurrentEvent saved = s_event.current;
    s_event.current.object = timeline;
    s_event.current.type = 100000;
    // The record gets the moment's time, not its index in the timeline.
    s_event.current.number = t->GetMomentTime(moment);
    // A moment holds either an event or a script; the script's result is released unused.
    if (m.event) {
        m.event->Execute(self, other);
    } else {
        RValue result{};
        RValue_SetUndefined(&result);
        Script_RunByIndex(m.script, self, other, 0, &result, nullptr);
        RValue_Release(&result);
    }
    s_event.current = saved;
}
