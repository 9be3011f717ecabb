#include "Room/RoomInstanceAccess.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "Code/VM_Instances.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Object/WithList.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"

namespace {

const std::vector<CInstance*>& LiveActiveInstances(RoomInstanceList& active)
{
    RoomLiveMembers& c = g_Room.liveMembers;
    // A list never changed since it was made (stamp 0) is not told apart
    // from another such list: it is read each time, and is empty anyway.
    if (c.list == &active && c.listStamp == active.stamp && active.stamp != 0 &&
        c.liveness == Instance_LivenessStamp())
        return c.live;
    const std::vector<CInstance*>& members = active.Members();
    c.live.clear();
    c.live.reserve(members.size());
    for (CInstance* i : members)
        if (i->IsLive()) c.live.push_back(i);
    c.list = &active;
    c.listStamp = active.stamp;
    c.liveness = Instance_LivenessStamp();
    return c.live;
}

void CollectThroughWithList(int32_t target, VMTargetList* out);

// Live targets in collection order: the room's active list, an object's
// instances through the with-list (its lists, then the change and
// activation queues), one instance by id.
void CollectRoomTargets(int32_t target, VMTargetList* out)
{
    if (target == -3) {
        if (!Room_Current()) return;
        const std::vector<CInstance*>& live = LiveActiveInstances(Room_Current()->activeInstances);
        if (live.empty()) return;
        out->Reserve(int32_t(live.size()));
        std::memcpy(out->items + out->count, live.data(), sizeof(CInstance*) * live.size());
        out->count += int32_t(live.size());
        return;
    }
    if (target >= 100000) {
        CInstance* i = Instance_Find(target);
        if (i && i->IsLive()) out->Add(i);
        return;
    }
    if (target < 0 || !Object_Exists(target)) return;
    // With nothing queued, the targets are the object's live instances in
    // its list's order: what the with-list made of them last time holds
    // while the list and every instance's liveness are unchanged.
    CObjectType* object = ObjectType_Find(target);
    const bool unqueued = Queue_ObjectChange().count == 0 && Queue_Activation().count == 0;
    CObjectType::WithTargets* kept = object && unqueued ? &object->m_withTargets : nullptr;
    if (kept && kept->listStamp != 0 && kept->listStamp == object->m_instancesRecursive.stamp &&
        kept->liveness == Instance_LivenessStamp()) {
        const int32_t n = int32_t(kept->live.size());
        if (n == 0) return;
        out->Reserve(n);
        std::memcpy(out->items + out->count, kept->live.data(), sizeof(CInstance*) * size_t(n));
        out->count += n;
        return;
    }
    const int32_t first = out->count;
    CollectThroughWithList(target, out);
    if (kept) {
        kept->listStamp = object->m_instancesRecursive.stamp;
        kept->liveness = Instance_LivenessStamp();
        kept->live.assign(out->items + first, out->items + out->count);
    }
}

void CollectThroughWithList(int32_t target, VMTargetList* out)
{
    WithList_Clear();
    WithList_AddObjectInstances(target);
    WithList_AddChangedInstances(target);
    WithList_AddActivatedInstances(target);
    const int32_t n = WithList_Count();
    if (n <= 0) return;
    auto** listed = static_cast<CInstance**>(MM_Alloc(sizeof(CInstance*) * size_t(n), false));
    WithList_Drain(listed);
    out->Reserve(n);
    for (int32_t i = 0; i < n; ++i)
        if (listed[i]->IsLive()) out->Add(listed[i]);
    MemoryManager_Free(listed);
}

// An instance named by its id is reached while deactivated; only a
// destroyed one is gone.
CInstance* InstanceById(int32_t id)
{
    CInstance* i = Instance_Find(id);
    return i && !i->m_destroyed ? i : nullptr;
}

CInstance* FindRoomTarget(int32_t target)
{
    if (target == -3) {
        if (!Room_Current()) return nullptr;
        for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext)
            if (i->IsLive()) return i;
        return nullptr;
    }
    if (target >= 100000) return InstanceById(target);
    if (target < 0) return nullptr;
    for (CInstanceIterator it(target, nullptr, nullptr, false); it.Current(); it.Next())
        if (it.Current()->IsLive()) return it.Current();
    return nullptr;
}

// A store on an object writes each of its live instances; on an id, that
// instance.
void CollectStoreTargets(int32_t target, VMTargetList* out)
{
    if (target >= 100000) {
        if (CInstance* i = InstanceById(target)) out->Add(i);
        return;
    }
    if (target < 0) return;
    // The iterator meets an instance again when it also waits in a queue;
    // each one is written once, where it was first met.
    std::unordered_set<CInstance*> seen;
    for (CInstanceIterator it(target, nullptr, nullptr, false); it.Current(); it.Next()) {
        CInstance* i = it.Current();
        if (i->IsLive() && seen.insert(i).second) out->Add(i);
    }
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

constexpr VMInstanceAccess kRoomAccess{&CollectRoomTargets, &FindRoomTarget, &ObjectIndexOfInstance,
                                       &ObjectNameOfIndex, &CollectStoreTargets};

} // namespace

void RoomInstances_ForgetLiveMembers()
{
    g_Room.liveMembers = RoomLiveMembers{};
}

const VMInstanceAccess& RoomInstances_Access()
{
    return kRoomAccess;
}
