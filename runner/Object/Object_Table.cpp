/*
 * Owns the object definitions in a hash map keyed by index. Loading fills the map from the archive
 * and then turns parent indices into pointers; preparing readies each object's events and links
 * again. The count is one past the last index given out, not the number of definitions, so lookups
 * below it may find nothing. Deleting one object or the whole table first makes instances, queued
 * object changes and collision pairs let go of the definitions.
 */
#include "Object/Object_Table.h"

#include <cstdio>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Object/Event_Current.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Platform/HashIterator.h"

namespace {

// The object definitions by index, and their count.
struct ObjectTable_State {
    ObjectTable_Map* map = nullptr;
    int32_t count = 0;
};
ObjectTable_State s_table;

template <typename Visit>
void ForEachObject(Visit visit)
{
    if (!s_table.map) return;
    HashIterator<ObjectTable_Map> it(s_table.map);
    // The node, not the object, ends the loop, since a node may hold null. Objects come in the
    // map's order, which need not be index order.
    for (CObjectType* o = it.SeekBucket(); it.node; o = it.Next())
        if (o) visit(o);
}

void DeleteAll()
{
    if (!s_table.map) return;
    // Instances that outlive the table go on without a definition.
    ForEachObject([](CObjectType* o) {
        for (auto* n = o->m_instances.first; n; n = n->next)
            if (n->value->m_object == o) n->value->m_object = nullptr;
        Queues_ForgetObject(o);
    });
    ObjectLists_FreeSpare();
    // Deleting waits for a second walk, after instances and queues have let go of all definitions.
    ForEachObject([](CObjectType* o) { delete o; });
    // The definitions are already deleted, so the map must drop its nodes without disposing of the
    // values again.
    s_table.map->Clear(HashDispose_Keep);
}

} // namespace

ObjectTable_Map* Object_Table()
{
    return s_table.map;
}

void Object_Init()
{
    // An existing map is emptied and reused, so this also serves to start over.
    DeleteAll();
    if (!s_table.map) s_table.map = new ObjectTable_Map(512);
    s_table.count = 0;
}

void Object_FreeAll()
{
    DeleteAll();
    delete s_table.map;
    s_table.map = nullptr;
    s_table.count = 0;
}

void ObjectClass_End() {}

int32_t Object_GetCount()
{
    return s_table.count;
}

CObjectType* ObjectType_Find(int32_t index)
{
    return s_table.map ? s_table.map->Find(index) : nullptr;
}

bool Object_Exists(int32_t index)
{
    return ObjectType_Find(index) != nullptr;
}

const char* Object_GetName(int32_t index)
{
    CObjectType* o = ObjectType_Find(index);
    if (!o) return "<undefined>";
    return o->m_name ? o->m_name : "";
}

int32_t Object_FindByName(const char* name)
{
    if (!name) return -1;
    int32_t found = -1;
    // The walk cannot stop early, so the test on found keeps the first match in map order when
    // names repeat.
    ForEachObject([&](CObjectType* o) {
        if (found < 0 && o->m_name && std::strcmp(o->m_name, name) == 0) found = int32_t(o->m_index);
    });
    return found;
}

bool Object_Load(const uint8_t* chunk, size_t size, const uint8_t*)
{
    if (!s_table.map) Object_Init();
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) return false;
    const uint32_t n = list.Count();
    s_table.count = int32_t(n);
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0;
        if (!list.Record(i, &record)) {
            // A bad record does not stop the load: the others still go in, and the result reports
            // the failure at the end.
            ok = false;
            continue;
        }
        // An offset of 0 leaves a gap: the index counts but has no definition.
        if (record == 0) continue;
        auto* object = new CObjectType(int32_t(i));
        uint32_t nameAt = 0;
        if (!a.U32(record, &nameAt) || !object->Load(record, GameHeader_Get().version)) {
            Console_Debug()->Output("Object record %u is damaged\n", i);
            delete object;
            ok = false;
            continue;
        }
        object->SetName(a.String(nameAt));
        // The table owns its definitions, so an earlier one under this index is deleted before the
        // new one goes in.
        s_table.map->Remove(int32_t(i), HashDispose_Delete);
        s_table.map->Insert(int32_t(i), object);
    }
    // A parent may have a higher index than its child, so linking waits until the records are in.
    Object_LinkParents();
    return ok;
}

bool Object_Prepare()
{
    Console_Quiet()->Output("Preparing %d objects:\n", s_table.count);
    bool ok = true;
    ForEachObject([&](CObjectType* o) {
        // The walk cannot be broken off, so after a failure the remaining objects are passed over
        // here.
        if (!ok) return;
        Console_Quiet()->Output("\tObjects %d: %s\n", int(o->m_index), o->m_name ? o->m_name : "");
        Event_GetState().current.object = int32_t(o->m_index);
        if (!o->PrepareEvents()) ok = false;
    });
    if (!ok) return false;
    Object_LinkParents();
    return true;
}

int32_t Object_Add()
{
    if (!s_table.map) Object_Init();
    char name[32];
    std::snprintf(name, sizeof name, "__newobject%d", int(s_table.count));
    // The count serves as the new index: at 12 the object becomes number 12, named __newobject12,
    // and the count goes to 13. Deleting does not lower the count, so an index is not given out
    // again.
    auto* object = new CObjectType(s_table.count);
    object->SetName(name);
    s_table.map->Insert(s_table.count, object);
    return s_table.count++;
}

bool Object_Delete(int32_t index)
{
    CObjectType* object = ObjectType_Find(index);
    if (object) {
        // Nothing may keep pointing at the definition or keep instances it
        // listed: its instances and its descendants' leave the lists of its
        // ancestors (they would not be found there once its children forget
        // it), its own instances go on without a definition, and children,
        // pending object changes and collision pairs forget it.
        for (auto* n = object->m_instancesRecursive.first; n; n = n->next) {
            int32_t steps = Object_GetCount() + 1;
            // In a looped chain the walk stops on returning to the object itself, because its own
            // recursive list is being iterated and must not lose nodes meanwhile.
            for (CObjectType* a = object->m_parent; a && a != object && steps > 0; a = a->m_parent, --steps)
                a->m_instancesRecursive.Remove(n->value);
        }
        for (auto* n = object->m_instances.first; n; n = n->next)
            if (n->value->m_object == object) n->value->m_object = nullptr;
        ForEachObject([&](CObjectType* o) {
            // Only the pointer is cleared. Children keep their parent index, which finds nothing
            // after the removal, so their handler lookups end there.
            if (o->m_parent == object) o->m_parent = nullptr;
        });
        Queues_ForgetObject(object);
        ObjectLists_ForgetObject(object);
    }
    // Comes last because the steps above still read the definition. An index without one also
    // returns true.
    if (s_table.map) s_table.map->Remove(index, HashDispose_Delete);
    return true;
}

void Object_LinkParents()
{
    ForEachObject([](CObjectType* o) {
        const int32_t p = o->m_parentIndex;
        // Objects with a negative or larger parent index keep the pointer they have; handler
        // lookups do not need it, as they go by index.
        if (p < 0 || p > 99999) return;
        if (CObjectType* parent = ObjectType_Find(p)) o->m_parent = parent;
    });
}

void Object_ReleaseInstanceLists()
{
    ForEachObject([](CObjectType* o) {
        // Both lists are cleared for each object, since an instance is also listed by its object's
        // ancestors.
        o->m_instances.Clear();
        o->m_instancesRecursive.Clear();
    });
}
