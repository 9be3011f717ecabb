// Running one event of an object's definition on an instance.
#pragma once
#include <cstdint>

class CInstance;

// Runs the handler of (type, subtype) found for the object through its
// parent chain, on self with that other; no handler runs nothing.
void Event_Perform(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Event_Perform with self's own object; nothing when self is none.
void Event_PerformSelf(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// Runs the current event (its type and subtype) of the parent of the current
// event's object on self, when that object and its parent exist.
void Event_PerformInherited(CInstance* self, CInstance* other);
