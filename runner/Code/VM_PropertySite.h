// What the fast forms of a property access share: finding the site's
// property on an object (the node kept with the object last met, else the
// slot map entry last found), the object a local holds, and moving the
// loop past the instructions a form ran as one step.
#pragma once
#include <cstdint>

#include "Code/Builtin_DirectForm.h"
#include "Code/ObjectHooks.h"
#include "Code/PropertyMap.h"
#include "Code/PropertyNodePool.h"
#include "Code/RValue.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Properties.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Profiler.h"

namespace vmsite {

inline VMAccessSite* SiteOf(const uint8_t* operand)
{
    return reinterpret_cast<VMAccessSite*>(const_cast<uint8_t*>(operand));
}

// Whether an object keeps its own data properties in its slot map as the
// plain property model does (the ordinary own-property hook, no slot array,
// a map).
inline bool IsPlainObject(const ZuObjectBase* object)
{
    return object && object->m_getOwnProperty == g_Code.plainGetOwnProperty && !object->m_slots && object->m_map;
}

// The node of the site's property when a plain object's slot map holds it
// in the entry the site last found it in; null otherwise.
[[gnu::always_inline]] inline RValue* CachedNode(const ZuObjectBase* object, const VMAccessSite* site)
{
    if (!IsPlainObject(object)) return nullptr;
    const PropertyMap* map = object->m_map;
    const uint32_t entry = uint32_t(site->entry);
    if (entry >= uint32_t(map->capacity)) return nullptr;
    const PropertyMapEntry& e = map->entries[entry];
    return e.hash == site->hash ? e.value : nullptr;
}

// The same, searching the map when the entry does not hold the property
// (the entry found is kept for the next time). Null for an object outside
// the plain model and for a property its map does not hold.
RValue* SearchedNode(const ZuObjectBase* object, VMAccessSite* site);

// The node of the site's property: the one kept with the object the site
// met last when it meets that object again and no map has been released
// since; else the map entry's (see above), kept with its object.
template <bool kSearch>
[[gnu::always_inline]] inline RValue* NodeOf(const ZuObjectBase* object, VMAccessSite* site)
{
    if (object == site->object && site->releases == g_PropertyNodePool.mapReleases &&
        object->m_getOwnProperty == g_Code.plainGetOwnProperty) [[likely]]
        return site->node;
    RValue* v = kSearch ? SearchedNode(object, site) : CachedNode(object, site);
    if (v) {
        site->object = object;
        site->node = v;
        site->releases = g_PropertyNodePool.mapReleases;
    }
    return v;
}

inline ZuObjectBase* ObjectIn(const RValue& v)
{
    return RValue_Kind(&v) == VALUE_OBJECT ? v.pObj : nullptr;
}

// The slot of the local a push.v -7 names, or null when the frame's locals
// do not have it in their slot array.
inline const RValue* LocalSlot(const VMFrame* frame, const uint8_t* operand)
{
    const ZuObjectBase* locals = frame->locals;
    const uint32_t slot = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000u;
    if (!locals || !locals->m_slots || slot >= uint32_t(locals->m_slotCount)) return nullptr;
    return &locals->m_slots[slot];
}

// The object a local holds, or null.
inline ZuObjectBase* LocalObject(const VMFrame* frame, const uint8_t* operand)
{
    const RValue* v = LocalSlot(frame, operand);
    return v ? ObjectIn(*v) : nullptr;
}

// The steps ran as one: the loop goes on after `last`.
inline void PassTo(VMFrame* frame, const VMDecoded& last)
{
    frame->instructionOffset = last.pc;
    frame->pc = last.nextPc;
    frame->cursor = last.nextCursor;
}

// The form of a direct call, brought up to date with the builtin table
// (None in a profiled frame, which times every builtin call). In line: the
// property steps in other sources run it on every self access.
inline BuiltinDirectForm FormOf(VMAccessSite* site)
{
    if (site->version != g_Code.builtinTableVersion) [[unlikely]] {
        site->version = g_Code.builtinTableVersion;
        site->entry = int32_t(Builtin_DirectFormOfId(int32_t(site->operand)));
    }
    if (g_Profiler.profilingFrame) [[unlikely]]
        return BuiltinDirectForm::None;
    return BuiltinDirectForm(site->entry);
}

} // namespace vmsite
