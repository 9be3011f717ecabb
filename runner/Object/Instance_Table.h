// The instance ids and the id map, the dispatch counter and the destroyed
// count: the process-wide state behind instances.
#pragma once
#include <cstdint>

#include "Platform/HashMap.h"

class CInstance;

using InstanceIdMap = CHashMap<int32_t, CInstance*>;

// Every instance of the running room, active or deactivated, by id.
InstanceIdMap& Instance_IdMap();
// The last id given; a new instance takes last + 1 (set from the header).
extern int32_t g_LastInstanceId;
void Object_SetLastInstanceId(int32_t id);
// Takes the id after the last one given.
int32_t Object_NextInstanceId();
// Each pass of events over instances takes the counter's value as its stamp
// and raises it; an instance made later than a pass's stamp is skipped by it.
extern uint64_t g_DispatchCounter;
// Instances destroyed since the last purge.
extern int32_t g_DestroyedCount;
void Instance_CountDestroyed();
// The purge ran: none is left to count.
void Instance_ResetDestroyedCount();

// The stamp of a new dispatch pass.
inline uint64_t Run_BeginDispatchPass()
{
    return g_DispatchCounter++;
}

// The instance with that id, or null.
CInstance* Instance_Find(int32_t id);
void Instance_AddToIdMap(CInstance* instance);
void Instance_RemoveFromIdMap(CInstance* instance);
// Deletes every instance of the id map and empties it (shutdown).
void Instance_FreeAll();
