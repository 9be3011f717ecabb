#include "Object/Instance_Table.h"

#include <vector>

#include "Code/GC.h"
#include "Object/Instance.h"
#include "Platform/HashIterator.h"

constinit Object_State g_Object;

void Object_SetLastInstanceId(int32_t id)
{
    g_Object.counters.lastInstanceId = id;
}

int32_t Object_NextInstanceId()
{
    return ++g_Object.counters.lastInstanceId;
}

void Instance_CountDestroyed()
{
    ++g_Object.counters.destroyedCount;
}

void Instance_ResetDestroyedCount()
{
    g_Object.counters.destroyedCount = 0;
}

namespace {

// Instances belong to their room, never to the collector: every instance
// of the id map is a root.
void MarkInstances(uint32_t* bitmap, int32_t bitCount)
{
    InstanceIdMap& map = Instance_IdMap();
    HashIterator<InstanceIdMap> it(&map);
    for (CInstance* inst = it.SeekBucket(); it.node; inst = it.Next())
        if (inst) inst->GCMark(bitmap, bitCount);
}

} // namespace

InstanceIdMap& Instance_IdMap()
{
    static InstanceIdMap* map = [] {
        GC_AddRootMarker(MarkInstances);
        // 512 buckets to start with, doubled as the room fills: a room of
        // tens of thousands of instances would otherwise walk chains of
        // a hundred at every lookup. No script sees the bucket count.
        return new InstanceIdMap(512, true);
    }();
    return *map;
}

CInstance* Instance_Find(int32_t id)
{
    return Instance_IdMap().Find(id);
}

bool Instance_IsInIdMap(int32_t id, const CInstance* instance)
{
    const InstanceIdMap& map = Instance_IdMap();
    for (auto* n = map.BucketHead(int(uint32_t(id) & uint32_t(map.Mask()))); n; n = n->next)
        if (n->value == instance) return true;
    return false;
}

void Instance_AddToIdMap(CInstance* instance)
{
    Instance_IdMap().Insert(instance->m_id, instance);
}

void Instance_RemoveFromIdMap(CInstance* instance)
{
    InstanceIdMap& map = Instance_IdMap();
    // Ids repeat only through copies; take out this very instance.
    for (auto* n = map.BucketHead(int(uint32_t(instance->m_id) & uint32_t(map.Mask()))); n; n = n->next) {
        if (n->value == instance) {
            n->value = nullptr;
            break;
        }
    }
    while (map.Find(instance->m_id) == nullptr && map.Remove(instance->m_id, HashDispose_Keep)) {
    }
}

void Instance_FreeAll()
{
    InstanceIdMap& map = Instance_IdMap();
    HashIterator<InstanceIdMap> it(&map);
    std::vector<CInstance*> all;
    for (CInstance* inst = it.SeekBucket(); it.node; inst = it.Next())
        if (inst) all.push_back(inst);
    map.Clear(HashDispose_Keep);
    for (CInstance* inst : all) delete inst;
}
