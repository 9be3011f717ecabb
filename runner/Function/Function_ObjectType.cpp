// Object definition builtins: existence, names, properties, parents, adding
// and deleting definitions.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Object/Event.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"

namespace {

// Parents are cached as pointers only for indices below this.
constexpr int32_t kParentPointerLimit = 1000000;

CObjectType* Arg0(const RValue* args)
{
    // Gives null when the index names no definition, so each handler tests the pointer before
    // using it.
    return ObjectType_Find(Arg_GetInt32(args, 0));
}

// Returns void, which lets a handler write its answer and leave in one statement, as
// F_ObjectDelete does.
void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

FUNCTION_BUILTIN(F_ObjectExists)
{
    Real(result, Object_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_ObjectGetName)
{
    RValue_SetString(result, Object_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_ObjectAdd)
{
    Real(result, Object_Add());
}

FUNCTION_BUILTIN(F_ObjectDelete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // A missing object raises the runtime error and answers 0. A refusal by Object_Delete itself
    // also answers 0, but without a message from here.
    if (!Object_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing object.", false);
        return Real(result, 0);
    }
    Real(result, Object_Delete(index) ? 1 : 0);
}

FUNCTION_BUILTIN(F_ObjectEventAdd)
{
    // Prints the notice and nothing more: no argument is read and no definition changes.
    OutputConsoleOutput("object_event_add :: deprecated function\n");
}

// The event keeps its code; only the object lists are rebuilt.
FUNCTION_BUILTIN(F_ObjectEventClear)
{
    CObjectType* o = Arg0(args);
    const int32_t type = Arg_GetInt32(args, 1);
    const int32_t subtype = Arg_GetInt32(args, 2);
    // An event a definition cannot hold is simply absent.
    if (!o || type < 0 || type >= EVENT_TYPE_COUNT || subtype < 0) return;
    if (CEvent* e = o->GetEvent(type, subtype)) {
        e->Clear();
        ObjectLists_Rebuild();
    }
}

// The member pointer is a template argument, so one body serves each integer field and every
// instantiation is an ordinary handler that can be registered.
template <int32_t CObjectType::*Field>
FUNCTION_BUILTIN(F_ObjectGetIndex)
{
    CObjectType* o = Arg0(args);
    // The -1 for a missing object can also be a real value: a definition without a parent stores
    // -1 in m_parentIndex. Scripts that must tell the two apart need object_exists.
    Real(result, o ? o->*Field : -1);
}

template <uint32_t Bit>
FUNCTION_BUILTIN(F_ObjectGetFlag)
{
    CObjectType* o = Arg0(args);
    Real(result, o && (o->m_flags & Bit) ? 1 : 0);
}

// Stores the integer unchecked and does not rebuild the object lists. The parent index therefore
// has its own handler, which keeps the cached pointer and the lists in step.
template <int32_t CObjectType::*Field>
FUNCTION_BUILTIN(F_ObjectSetIndex)
{
    if (CObjectType* o = Arg0(args)) o->*Field = Arg_GetInt32(args, 1);
}

template <uint32_t Bit>
FUNCTION_BUILTIN(F_ObjectSetFlag)
{
    CObjectType* o = Arg0(args);
    if (!o) return;
    // Just the chosen bit changes: with flags 101 in binary and Bit 100, a false argument leaves
    // 001.
    if (Arg_GetBool(args, 1)) o->m_flags |= Bit;
    else o->m_flags &= ~Bit;
}

FUNCTION_BUILTIN(F_ObjectGetPhysics)
{
    CObjectType* o = Arg0(args);
    // Physics is a separate member and not a bit of m_flags, so the flag template cannot serve it.
    Real(result, o && o->m_physicsEnabled ? 1 : 0);
}

FUNCTION_BUILTIN(F_ObjectIsAncestor)
{
    CObjectType* o = Arg0(args);
    // Argument 0 is the possible descendant and argument 1 the possible ancestor; a missing first
    // object answers 0.
    Real(result, o && o->IsDescendantOf(Arg_GetInt32(args, 1)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_ObjectSetParent)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t parent = Arg_GetInt32(args, 1);
    CObjectType* o = ObjectType_Find(index);
    // Naming an object as its own parent is dropped silently, before any lookup of the parent or
    // rebuild.
    if (!o || index == parent) return;
    // Any negative number removes the parent and is stored as exactly -1, so -5 reads back as -1.
    if (parent < 0) {
        o->m_parentIndex = -1;
        o->m_parent = nullptr;
    } else {
        CObjectType* p = ObjectType_Find(parent);
        // The new parent must not already descend from this object. If B has parent A, setting A's
        // parent to B finds that B descends from A and stops, leaving A unchanged.
        if (!p) return Error_ReportRuntime("Setting a non-existing parent.", false);
        // The walk is bounded, so a cycle already in the archive cannot hang it.
        if (p->IsDescendantOf(index))
            return Error_ReportRuntime("Creating a cycle in the parent relation.", false);
        o->m_parentIndex = parent;
        if (parent < kParentPointerLimit) o->m_parent = p;
    }
    // Reached after a parent was set or removed; the error paths return earlier and leave the
    // lists alone.
    ObjectLists_Rebuild();
}

} // namespace

void Function_ObjectType_Register(bool newerFormat)
{
    Builtin_Register("object_name", F_ObjectGetName, 1, 0);
    Builtin_Register("object_exists", F_ObjectExists, 1, 0);
    Builtin_Register("object_get_name", F_ObjectGetName, 1, 0);
    Builtin_Register("object_get_sprite", F_ObjectGetIndex<&CObjectType::m_spriteIndex>, 1, 0);
    Builtin_Register("object_get_solid", F_ObjectGetFlag<OBJECT_SOLID>, 1, 0);
    Builtin_Register("object_get_visible", F_ObjectGetFlag<OBJECT_VISIBLE>, 1, 0);
    // The depth pair exists just for the older format. With newerFormat true the two names are not
    // registered here at all.
    if (!newerFormat) {
        Builtin_Register("object_get_depth", F_ObjectGetIndex<&CObjectType::m_depth>, 1, 0);
        Builtin_Register("object_set_depth", F_ObjectSetIndex<&CObjectType::m_depth>, 2, 0);
    }
    Builtin_Register("object_get_persistent", F_ObjectGetFlag<OBJECT_PERSISTENT>, 1, 0);
    Builtin_Register("object_get_mask", F_ObjectGetIndex<&CObjectType::m_maskIndex>, 1, 0);
    Builtin_Register("object_get_parent", F_ObjectGetIndex<&CObjectType::m_parentIndex>, 1, 0);
    Builtin_Register("object_get_physics", F_ObjectGetPhysics, 1, 0);
    Builtin_Register("object_is_ancestor", F_ObjectIsAncestor, 2, 0);
    Builtin_Register("object_set_sprite", F_ObjectSetIndex<&CObjectType::m_spriteIndex>, 2, 0);
    Builtin_Register("object_set_solid", F_ObjectSetFlag<OBJECT_SOLID>, 2, 0);
    Builtin_Register("object_set_visible", F_ObjectSetFlag<OBJECT_VISIBLE>, 2, 0);
    Builtin_Register("object_set_persistent", F_ObjectSetFlag<OBJECT_PERSISTENT>, 2, 0);
    Builtin_Register("object_set_mask", F_ObjectSetIndex<&CObjectType::m_maskIndex>, 2, 0);
    Builtin_Register("object_set_parent", F_ObjectSetParent, 2, 0);
    Builtin_Register("object_set_collisions", F_ObjectSetFlag<OBJECT_COLLISIONS>, 2, 0);
    Builtin_Register("object_add", F_ObjectAdd, 0, 0);
    Builtin_Register("object_delete", F_ObjectDelete, 1, 0);
    Builtin_Register("object_event_clear", F_ObjectEventClear, 3, 0);
    // Still registered, so a script that calls it gets the console notice.
    Builtin_Register("object_event_add", F_ObjectEventAdd, 4, 0);
}
