// The instance ids and the id map, the dispatch counter and the destroyed
// count: the process-wide state behind instances.
#pragma once
#include <cstdint>

#include "Platform/HashMap.h"

class CInstance;

using InstanceIdMap = CHashMap<int32_t, CInstance*>;

// Every instance of the running room, active or deactivated, by id.
InstanceIdMap& Instance_IdMap();
// The instance table's counters. The table owns them; others read them
// through the functions below (the record is visible for the inline ones,
// which run for every instance a pass or a draw walks).
struct InstanceTable_Counters {
    // The last id given; a new instance takes last + 1 (set from the header).
    int32_t lastInstanceId = 100000;
    // Each pass of events over instances takes the counter's value as its
    // stamp and raises it; an instance made later than a pass's stamp is
    // skipped by it.
    uint64_t dispatchCounter = 0;
    // Instances destroyed since the last purge.
    int32_t destroyedCount = 0;
    // Instances deleted so far (raised by every instance's destructor). A
    // walk that holds instances across event handlers reads it before and
    // after: while it is unchanged, every instance it holds still lives.
    uint64_t instancesFreed = 0;
    // Moves on with every write of any instance's destroyed or deactivated
    // flag.
    uint64_t livenessStamp = 0;
};
extern InstanceTable_Counters g_InstanceCounters;

inline int32_t Object_LastInstanceId()
{
    return g_InstanceCounters.lastInstanceId;
}
void Object_SetLastInstanceId(int32_t id);
// Takes the id after the last one given.
int32_t Object_NextInstanceId();
inline int32_t Instance_DestroyedCount()
{
    return g_InstanceCounters.destroyedCount;
}
void Instance_CountDestroyed();
// The purge ran: none is left to count.
void Instance_ResetDestroyedCount();

// The stamp of a new dispatch pass.
inline uint64_t Run_BeginDispatchPass()
{
    return g_InstanceCounters.dispatchCounter++;
}

inline uint64_t Instance_FreedCount()
{
    return g_InstanceCounters.instancesFreed;
}
inline uint64_t Instance_LivenessStamp()
{
    return g_InstanceCounters.livenessStamp;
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
    return freedAt == g_InstanceCounters.instancesFreed || Instance_IsInIdMap(id, instance) ? instance : nullptr;
}
void Instance_AddToIdMap(CInstance* instance);
void Instance_RemoveFromIdMap(CInstance* instance);
// Deletes every instance of the id map and empties it (shutdown).
void Instance_FreeAll();
