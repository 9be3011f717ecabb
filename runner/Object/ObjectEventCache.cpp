/*
 * An answer counts only while its stamp equals the current generation, so raising the generation
 * discards what is known without touching the arrays.
 */
#include "Object/ObjectEventCache.h"

#include "Object/ObjectType.h"
#include "Object/Object_Table.h"

void CObjectEventCache::Begin(int32_t type, int32_t subtype)
{
    m_type = type;
    m_subtype = subtype;
    ++m_generation;
    const int32_t count = Object_GetCount();
    if (count > 0 && size_t(count) > m_known.size()) {
        // New stamps of 0 cannot match, because the generation was raised just above.
        m_known.resize(size_t(count), 0);
        m_has.resize(size_t(count), 0);
    }
}

bool CObjectEventCache::Find(CObjectType* object)
{
    const bool has = object->FindEvent(m_type, m_subtype);
    const uint32_t index = object->m_index;
    if (index < m_known.size()) {
        m_known[index] = m_generation;
        m_has[index] = has ? 1 : 0;
    }
    return has;
}

bool CObjectEventCache::AnyObjectHas()
{
    bool any = false;
    const int32_t count = Object_GetCount();
    for (int32_t i = 0; i < count; ++i)
        if (CObjectType* object = ObjectType_Find(i)) any = Has(object) || any;
    // Has comes first so that each object is still looked up once any is true.
    return any;
}
