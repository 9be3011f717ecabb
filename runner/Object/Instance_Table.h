// The instance ids and the id map, the dispatch counter and the destroyed
// count: the process-wide state behind instances.
#pragma once
#include <cstdint>

#include "Object/Object_State.h"
#include "Platform/HashMap.h"

class CInstance;

using InstanceIdMap = CHashMap<int32_t, CInstance*>;

// Every instance of the running room, active or deactivated, by id.
InstanceIdMap& Instance_IdMap();

inline int32_t Object_LastInstanceId()
{
    return g_Object.counters.lastInstanceId;
}
void Object_SetLastInstanceId(int32_t id);
// Takes the id after the last one given.
int32_t Object_NextInstanceId();
inline int32_t Instance_DestroyedCount()
{
    return g_Object.counters.destroyedCount;
}
void Instance_CountDestroyed();
// The purge ran: none is left to count.
void Instance_ResetDestroyedCount();

// The stamp of a new dispatch pass.
inline uint64_t Run_BeginDispatchPass()
{
    return g_Object.counters.dispatchCounter++;
}

inline uint64_t Instance_FreedCount()
{
    return g_Object.counters.instancesFreed;
}
inline uint64_t Instance_LivenessStamp()
{
    return g_Object.counters.livenessStamp;
}

// The instance with that id, or null.
CInstance* Instance_Find(int32_t id);
// Whether the id map holds this very instance under the id (the instance
// is only compared, never read: it may be gone).
bool Instance_IsInIdMap(int32_t id, const CInstance* instance);

// An instance a walk took, with its id, when the free count stood at
// freedAt: the instance while none was deleted since, else the instance
// only when the id map still holds it; null when it is gone.
inline CInstance* Instance_StillHeld(CInstance* instance, int32_t id, uint64_t freedAt)
{
    return freedAt == g_Object.counters.instancesFreed || Instance_IsInIdMap(id, instance) ? instance : nullptr;
}
void Instance_AddToIdMap(CInstance* instance);
void Instance_RemoveFromIdMap(CInstance* instance);
// Deletes every instance of the id map and empties it (shutdown).
void Instance_FreeAll();
