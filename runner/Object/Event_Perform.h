// Running one event of an object's definition on an instance.
#pragma once
#include <cstdint>

class CInstance;

// Handlers may nest this deep; the next one is refused.
constexpr int32_t EVENT_MAX_DEPTH = 32;

// Event kinds fired from outside the object's own step: a collision (numbered
// by the other object) and the path's end among the other events.
constexpr int32_t EVENT_COLLISION = 4;
constexpr int32_t EVENT_OTHER = 7;
constexpr int32_t EVENT_OTHER_PATH_END = 8;

// Runs the handler of (type, subtype) that the object or its nearest
// ancestor has, on self with that other, with the current event record set
// to it; nothing when there is none.
void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// PerformEvent behind the filters: Clean Up not after a runtime error, and
// while a room change is pending only creation, destruction, alarms and
// other events of persistent instances or rooms.
void Event_Perform(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Event_Perform with self's own object; nothing when self is none.
void Event_PerformSelf(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// User event n (an "other" event from subtype 10 on) of self's own object.
void Event_PerformUser(CInstance* self, CInstance* other, int32_t n);
// Event_Perform on every live instance of the current room, itself as other;
// nothing while a room change is pending.
void Event_PerformAll(int32_t type, int32_t subtype);
// Runs the current event (its type and subtype) of the parent of the current
// event's object on self, when that object and its parent exist.
void Event_PerformInherited(CInstance* self, CInstance* other);
// Runs moment m of timeline t on self with that other, as event type
// 100000 numbered by the moment's time; nothing while a room change is
// pending or when there is no such moment.
void Event_PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);
