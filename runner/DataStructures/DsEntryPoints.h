// The data structures for native code: result maps of asynchronous events,
// callback queues, and typed adders that build maps and lists without script
// values; and the operations that the ds_* builtins share with them.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "Code/RValue.h"
#include "DataStructures/DsPrecision.h"

class CDS_KeyMap;
class CDS_List;

// One key of a result map: a string value when text is not null, else the real.
struct DsMapPair {
    const char* key;
    double real;
    const char* text;
};
// One queued value: a pointer value when pointer is not null, else the real.
struct DsQueueEntry {
    double real;
    void* pointer;
};

// A new 256-bucket map holding the pairs in order (the first of two equal
// keys wins), registered only once complete; returns its id.
int32_t DsMap_CreateFromPairs(std::initializer_list<DsMapPair> pairs);
int32_t DsMap_CreateFromPairs(const DsMapPair* pairs, int32_t count);
bool DsMap_AddRealIfExists(int32_t mapId, const char* key, double real);
CDS_KeyMap* DsMap_Get(int32_t mapId);
// Empties the slot, then deletes the map; an id inside the table whose slot
// is empty already is ignored silently.
void DsMap_Destroy(int32_t mapId);

int32_t DsQueue_Create();
void DsQueue_EnqueueValues(int32_t queueId, const DsQueueEntry* entries, int32_t count);
void DsQueue_Dequeue(int32_t queueId, RValue* out);
int32_t DsQueue_Size(int32_t queueId);
void DsQueue_Clear(int32_t queueId);

// A new map in the first free id (holding "DsMutex"), with the default or
// the given bucket count.
int32_t DsMap_CreateEmpty();
int32_t DsMap_CreateSized(int32_t buckets);
void DsMap_Clear(int32_t mapId);
// Adds a key the map does not hold yet; false when it holds it already or
// no map has the id.
bool DsMap_Add(int32_t mapId, const RValue* key, const RValue* value);
void DsMap_AddInt(int32_t mapId, const char* key, int32_t value);
void DsMap_AddReal(int32_t mapId, const char* key, double value);
void DsMap_AddInt64(int32_t mapId, const char* key, uint32_t low, uint32_t high);
void DsMap_AddString(int32_t mapId, const char* key, const char* value);
void DsMap_AddListId(int32_t mapId, const char* key, int32_t listId);
int32_t DsList_CreateEmpty();
void DsList_ClearById(int32_t listId);
void DsList_AddInt64(int32_t listId, uint32_t low, uint32_t high);
void DsList_AddMapId(int32_t listId, int32_t mapId);
// Marks the value at a position of the list as naming a nested map or list,
// stamped with the serial of the structure its id names now; the value, or
// null when the position is outside the list.
RValue* DsList_MarkNested(CDS_List* list, int32_t position, DsNested kind);
// A copy of value marked as naming nested structure id of that kind, with
// its stamp; false after the "Invalid map/list index for value" report when
// no such structure exists.
bool DsNested_MakeMarked(const RValue* value, int32_t id, DsNested kind, RValue* marked);
// The networking event builder's adders: the index is trusted to name a
// live map (a bad one is ignored rather than dereferenced).
bool DsMap_AddRealUnchecked(int32_t mapIndex, const char* key, double value);
bool DsMap_AddStringUnchecked(int32_t mapIndex, const char* key, const char* value);

// The networking event map's id; -1 when none.
int32_t DsMap_NetworkEventMapId();
void DsMap_SetNetworkEventMapId(int32_t id);
