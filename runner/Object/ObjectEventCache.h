// Which objects have a handler for one event (their own or an ancestor's),
// for a walk that asks it of every instance it passes: each object is looked
// up once, not once per instance. A handler may change what any object has
// (a new parent, a deleted definition), so the walk calls Forget() after
// running one and the answers are looked up afresh.
#pragma once
#include <cstdint>
#include <vector>

#include "Object/ObjectType.h"

class CObjectEventCache {
public:
    // Starts answering for (type, subtype), knowing nothing yet.
    void Begin(int32_t type, int32_t subtype);
    // Whether the object has a handler; false for null.
    bool Has(CObjectType* object)
    {
        if (!object) return false;
        const uint32_t index = object->m_index;
        if (index < m_known.size() && m_known[index] == m_generation) return m_has[index] != 0;
        return Find(object);
    }
    // Whether any object of the game has a handler: a look at every
    // definition, whose answers serve Has afterwards.
    bool AnyObjectHas();
    // Everything known so far may be out of date (a handler ran).
    void Forget() { ++m_generation; }

private:
    bool Find(CObjectType* object);

    int32_t m_type = 0, m_subtype = 0;
    uint64_t m_generation = 0;
    std::vector<uint64_t> m_known;  // the generation an object's answer was found in
    std::vector<uint8_t> m_has;
};
