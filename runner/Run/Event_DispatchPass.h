// One dispatch pass over the objects that have an event: every eligible
// instance of each object of the per-event list, in list order.
#pragma once
#include <cstdint>

#include "Object/Instance.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"

template <typename Visit>
void Event_ForEachEligible(int32_t type, int32_t subtype, uint64_t stamp, Visit visit)
{
    const int32_t count = ObjectLists_Count(type, subtype);
    const int32_t* items = ObjectLists_Items(type, subtype);
    for (int32_t k = 0; k < count; ++k) {
        CObjectType* object = ObjectType_Find(items[k]);
        if (!object) continue;
        // The next node is read after the handler: instances made meanwhile
        // are appended (and skipped by their stamp); none is unlisted during
        // a phase.
        for (auto* n = object->m_instances.first; n; n = n->next)
            if (n->value->IsEligible(stamp)) visit(n->value);
    }
}
