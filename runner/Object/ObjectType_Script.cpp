/*
 * Gives scripts access to object definitions by index, looking the definition up anew on each
 * call. Index fields share a pair of templates that take the member to use, and flags share a bit
 * test and a bit change. Setting a parent or clearing an event goes further than the field itself,
 * as it also refills the per-event object lists.
 */
#include "Object/ObjectType_Script.h"

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Object/Event.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"

namespace {

// Parents are cached as pointers only for indices below this.
constexpr int32_t kParentPointerLimit = 1000000;

// The member is a template argument, so one body serves sprite, mask, parent and depth. Depth
// shares the fallback, so a missing object reads the same as a real depth of -1.
template <int32_t CObjectType::*Field>
int32_t IndexOf(int32_t object)
{
    const CObjectType* o = ObjectType_Find(object);
    return o ? o->*Field : -1;
}

template <int32_t CObjectType::*Field>
void SetIndex(int32_t object, int32_t value)
{
    if (CObjectType* o = ObjectType_Find(object)) o->*Field = value;
}

bool HasFlag(int32_t object, uint32_t bit)
{
    const CObjectType* o = ObjectType_Find(object);
    return o && (o->m_flags & bit);
}

void SetFlag(int32_t object, uint32_t bit, bool on)
{
    CObjectType* o = ObjectType_Find(object);
    if (!o) return;
    if (on) o->m_flags |= bit;
    else o->m_flags &= ~bit;
}

} // namespace

int32_t ObjectScript_GetSprite(int32_t object)
{
    return IndexOf<&CObjectType::m_spriteIndex>(object);
}

int32_t ObjectScript_GetMask(int32_t object)
{
    return IndexOf<&CObjectType::m_maskIndex>(object);
}

int32_t ObjectScript_GetParent(int32_t object)
{
    return IndexOf<&CObjectType::m_parentIndex>(object);
}

int32_t ObjectScript_GetDepth(int32_t object)
{
    return IndexOf<&CObjectType::m_depth>(object);
}

bool ObjectScript_IsSolid(int32_t object)
{
    return HasFlag(object, OBJECT_SOLID);
}

bool ObjectScript_IsVisible(int32_t object)
{
    return HasFlag(object, OBJECT_VISIBLE);
}

bool ObjectScript_IsPersistent(int32_t object)
{
    return HasFlag(object, OBJECT_PERSISTENT);
}

bool ObjectScript_UsesPhysics(int32_t object)
{
    const CObjectType* o = ObjectType_Find(object);
    return o && o->m_physicsEnabled;
}

bool ObjectScript_IsAncestor(int32_t object, int32_t ancestor)
{
    CObjectType* o = ObjectType_Find(object);
    return o && o->IsDescendantOf(ancestor);
}

void ObjectScript_SetSprite(int32_t object, int32_t sprite)
{
    SetIndex<&CObjectType::m_spriteIndex>(object, sprite);
}

void ObjectScript_SetMask(int32_t object, int32_t mask)
{
    SetIndex<&CObjectType::m_maskIndex>(object, mask);
}

void ObjectScript_SetDepth(int32_t object, int32_t depth)
{
    SetIndex<&CObjectType::m_depth>(object, depth);
}

void ObjectScript_SetSolid(int32_t object, bool on)
{
    SetFlag(object, OBJECT_SOLID, on);
}

void ObjectScript_SetVisible(int32_t object, bool on)
{
    SetFlag(object, OBJECT_VISIBLE, on);
}

void ObjectScript_SetPersistent(int32_t object, bool on)
{
    SetFlag(object, OBJECT_PERSISTENT, on);
}

void ObjectScript_SetCollisions(int32_t object, bool on)
{
    SetFlag(object, OBJECT_COLLISIONS, on);
}

void ObjectScript_SetParent(int32_t object, int32_t parent)
{
    CObjectType* o = ObjectType_Find(object);
    if (!o || object == parent) return;
    if (parent < 0) {
        o->m_parentIndex = -1;
        o->m_parent = nullptr;
    } else {
        // All checks come before the first write, so a refused parent leaves index and pointer as
        // they were. If 3 is the parent of 7, making 7 the parent of 3 is refused, because 7
        // already descends from 3.
        CObjectType* p = ObjectType_Find(parent);
        if (!p) return Error_ReportRuntime("Setting a non-existing parent.", false);
        // The walk is bounded, so a cycle already in the archive cannot hang it.
        if (p->IsDescendantOf(object)) return Error_ReportRuntime("Creating a cycle in the parent relation.", false);
        o->m_parentIndex = parent;
        if (parent < kParentPointerLimit) o->m_parent = p;
    }
    // The lists count inherited handlers, so a new parent can add or drop this object and its
    // descendants.
    ObjectLists_Rebuild();
}

void ObjectScript_ClearEvent(int32_t object, int32_t type, int32_t subtype)
{
    CObjectType* o = ObjectType_Find(object);
    // The range test comes before GetEvent, which would raise a runtime error for such arguments.
    if (!o || type < 0 || type >= EVENT_TYPE_COUNT || subtype < 0) return;
    // GetEvent sees only the object's own handlers, so one inherited from a parent is left alone
    // and nothing is rebuilt.
    if (CEvent* e = o->GetEvent(type, subtype)) {
        e->Clear();
        ObjectLists_Rebuild();
    }
}

void ObjectScript_EventAddDeprecated()
{
    OutputConsoleOutput("object_event_add :: deprecated function\n");
}
