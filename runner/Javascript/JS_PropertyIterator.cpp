/*
 * Collects the property names of an object into a list up front and then hands them out one at a
 * time. JS_OwnPropertyNames gathers the names of a single object; the iterator calls it for the
 * starting object and, if asked, for each prototype, dropping names already listed or hidden.
 * Since the list is fixed at construction, properties added or deleted during the walk do not
 * change it.
 */
#include "Javascript/JS_PropertyIterator.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "Code/Code_Variable.h"
#include "Code/PropertyMap.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Object.h"
#include "Javascript/JS_Property.h"

namespace {

bool Internal(const char* name)
{
    // The bare name "[[" is too short to count as internal and is listed.
    return std::strlen(name) > 2 && name[0] == '[' && name[1] == '[';
}

bool HasElementStore(const ZuObjectBase* o)
{
    return o->m_className && (!std::strcmp(o->m_className, "Array") || !std::strcmp(o->m_className, "Arguments"));
}

bool SameValueBits(const RValue* a, const RValue* b)
{
    // Compares the raw payload, so two separate objects with equal contents differ.
    return RValue_Kind(a) == RValue_Kind(b) && a->v64 == b->v64;
}

} // namespace

void JS_OwnPropertyNames(ZuObjectBase* object, bool enumerableOnly, std::vector<std::string>* names)
{
    if (!object) return;
    auto consider = [&](const char* name, const RValue* v) {
        if (!name || Internal(name) || RValue_Kind(v) == VALUE_UNSET) return;
        if (enumerableOnly && !(v->flags & RVALUE_FLAG_ENUMERABLE)) return;
        names->emplace_back(name);
    };
    ZuObjectBase_Fill(object);
    if (object->m_map) {
        for (int32_t n = 0; n < object->m_map->used; ++n) {
            int32_t key = 0;
            RValue* v = SlotMap_GetNth(object->m_map, n, &key);
            if (v) consider(JS_NameOfId(key), v);
        }
    }
    if (HasElementStore(object)) {
        ZuObjectBase* elements = JS_InternalObject(object, 1);
        // Without an element store, the names from the map stand alone.
        if (!elements || !elements->m_slots) return;
        char text[16];
        for (int32_t i = 0; i < elements->m_slotCount; ++i) {
            std::snprintf(text, sizeof text, "%d", i);
            consider(text, &elements->m_slots[i]);
        }
    }
}

PropertyIterator::PropertyIterator(ZuObjectBase* object, uint32_t mode, bool walkPrototypes)
{
    const bool enumerableOnly = (mode & 1) != 0;
    JS_OwnPropertyNames(object, enumerableOnly, &m_names);
    if (!walkPrototypes) return;
    std::unordered_set<std::string> seen(m_names.begin(), m_names.end());
    int depth = 0;
    for (ZuObjectBase* p = object ? object->m_prototype : nullptr; p && depth < 10000; p = p->m_prototype, ++depth) {
        std::vector<std::string> inherited;
        JS_OwnPropertyNames(p, enumerableOnly, &inherited);
        for (std::string& name : inherited) {
            if (seen.count(name)) continue;
            // Yielded only when the starting object sees this prototype's value.
            RValue fromStart, fromHere;
            JS_GetProperty(object, &fromStart, name.c_str());
            JS_GetProperty(p, &fromHere, name.c_str());
            // The seen set is not enough in an enumerable-only walk: a non-enumerable own "x" is
            // not in it, yet hides an inherited "x". Comparing the values both objects deliver
            // catches that.
            const bool visible = SameValueBits(&fromStart, &fromHere);
            RValue_Release(&fromStart);
            RValue_Release(&fromHere);
            if (!visible) continue;
            // Marked only once listed, so a name hidden here is tested again on the next
            // prototype.
            seen.insert(name);
            m_names.push_back(std::move(name));
        }
    }
}

bool PropertyIterator::Next(std::string* name)
{
    if (m_position >= m_names.size()) return false;
    *name = m_names[m_position++];
    return true;
}
