#include "Code/VM_Instances.h"

#include "Code/WithStatement.h"
#include "Object/InstanceIterator.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Table.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"

namespace {

// Live targets in collection order: the room's active list, an object's
// instances through the with-list (its lists, then the change and
// activation queues), one instance by id.
void CollectRoomTargets(int32_t target, VMTargetList* out)
{
    if (target == -3) {
        if (!Run_Room) return;
        for (CInstance* i = Run_Room->activeInstances.head; i; i = i->m_roomNext)
            if (i->IsLive()) out->Add(i);
        return;
    }
    if (target >= 100000) {
        CInstance* i = Instance_Find(target);
        if (i && i->IsLive()) out->Add(i);
        return;
    }
    if (target < 0 || !Object_Exists(target)) return;
    WithList_Clear();
    WithList_AddObjectInstances(target);
    WithList_AddChangedInstances(target);
    WithList_AddActivatedInstances(target);
    const int32_t n = WithList_Count();
    if (n <= 0) return;
    auto** listed = static_cast<CInstance**>(MM_Alloc(sizeof(CInstance*) * size_t(n), false));
    WithList_Drain(listed);
    for (int32_t i = 0; i < n; ++i)
        if (listed[i]->IsLive()) out->Add(listed[i]);
    MemoryManager_Free(listed);
}

CInstance* FindRoomTarget(int32_t target)
{
    if (target == -3) {
        if (!Run_Room) return nullptr;
        for (CInstance* i = Run_Room->activeInstances.head; i; i = i->m_roomNext)
            if (i->IsLive()) return i;
        return nullptr;
    }
    for (CInstanceIterator it(target, nullptr, nullptr, false); it.Current(); it.Next())
        if (it.Current()->IsLive()) return it.Current();
    return nullptr;
}

int32_t ObjectIndexOfInstance(CInstance* instance)
{
    return instance ? instance->m_objectIndex : -1;
}

const char* ObjectNameOfIndex(int32_t objectIndex)
{
    const char* name = Object_Exists(objectIndex) ? Object_GetName(objectIndex) : nullptr;
    return name ? name : "<undefined>";
}

const VMInstanceAccess kDefaults{&CollectRoomTargets, &FindRoomTarget, &ObjectIndexOfInstance, &ObjectNameOfIndex};
VMInstanceAccess s_access = kDefaults;

} // namespace

void VMTargetList::Add(CInstance* instance)
{
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == instance) return;
    if (count == capacity) {
        capacity = capacity ? capacity * 2 : 8;
        items = static_cast<CInstance**>(MM_Realloc(items, sizeof(CInstance*) * size_t(capacity)));
    }
    items[count++] = instance;
}

void VMTargetList::Free()
{
    if (items) MemoryManager_Free(items);
    items = nullptr;
    count = capacity = 0;
}

void VM_SetInstanceAccess(const VMInstanceAccess* access)
{
    s_access = access ? *access : kDefaults;
    if (!s_access.collectTargets) s_access.collectTargets = kDefaults.collectTargets;
    if (!s_access.findTarget) s_access.findTarget = kDefaults.findTarget;
    if (!s_access.objectIndexOf) s_access.objectIndexOf = kDefaults.objectIndexOf;
    if (!s_access.objectName) s_access.objectName = kDefaults.objectName;
}

const VMInstanceAccess& VM_GetInstanceAccess()
{
    return s_access;
}
