#include "DataStructures/DsEntryPoints.h"

#include <cmath>

#include "Code/Builtin_Table.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsBuiltins.h"
#include "DataStructures/DsIdTable.h"

int32_t g_AsyncLoadMapId = -1;
int32_t g_NetworkEventMapId = -1;

namespace {
RValue Real(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

RValue String(const char* text)
{
    RValue r;
    RValue_SetUndefined(&r);
    RValue_InitString(&r, text);
    return r;
}

int32_t NearestInt(const RValue& v)
{
    return (int32_t)std::lround(v.kind == VALUE_REAL ? v.val : 0.0);
}

// Calls a handler the way a script call would and hands back its result.
RValue Call(BuiltinHandler handler, std::initializer_list<RValue> list)
{
    RValue args[4];
    int32_t argc = 0;
    for (const RValue& v : list) args[argc++] = v;
    RValue result;
    RValue_SetUndefined(&result);
    handler(&result, nullptr, nullptr, argc, args);
    for (int32_t i = 0; i < argc; ++i) RValue_Release(&args[i]);
    return result;
}

void CallAndDrop(BuiltinHandler handler, std::initializer_list<RValue> list)
{
    RValue result = Call(handler, list);
    RValue_Release(&result);
}
} // namespace

int32_t DsMap_CreateFromPairs(const DsMapPair* pairs, int32_t count)
{
    DsScopedLock lock;
    auto* map = new CDS_KeyMap();
    for (int32_t i = 0; i < count; ++i) map->AddEntry(pairs[i].key, pairs[i].real, pairs[i].text);
    int32_t id = DsMap_NewSlot();
    g_DsMapTable.entries[id] = map;
    return id;
}

int32_t DsMap_CreateFromPairs(std::initializer_list<DsMapPair> pairs)
{
    return DsMap_CreateFromPairs(pairs.begin(), (int32_t)pairs.size());
}

bool DsMap_AddRealIfExists(int32_t mapId, const char* key, double real)
{
    if (!key) return false;
    CDS_KeyMap* map = DsMap_Get(mapId);
    if (!map) return false;
    DsScopedLock lock;
    map->AddEntry(key, real, nullptr);
    return true;
}

CDS_KeyMap* DsMap_Get(int32_t mapId)
{
    DsScopedLock lock;
    return g_DsMapTable.Get(mapId);
}

void DsMap_Destroy(int32_t mapId)
{
    CallAndDrop(F_DsMapDestroy, {Real(mapId)});
}

int32_t DsQueue_Create()
{
    RValue result = Call(F_DsQueueCreate, {});
    return NearestInt(result);
}

void DsQueue_EnqueueValues(int32_t queueId, const DsQueueEntry* entries, int32_t count)
{
    if (queueId < 0 || count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        RValue value = Real(entries[i].real);
        if (entries[i].pointer) {
            value.ptr = entries[i].pointer;
            value.kind = VALUE_PTR;
        }
        CallAndDrop(F_DsQueueEnqueue, {Real(queueId), value});
    }
}

void DsQueue_Dequeue(int32_t queueId, RValue* out)
{
    if (queueId < 0) return;
    RValue result = Call(F_DsQueueDequeue, {Real(queueId)});
    RValue_Release(out);
    *out = result;
}

int32_t DsQueue_Size(int32_t queueId)
{
    if (queueId < 0) return 0;
    return NearestInt(Call(F_DsQueueSize, {Real(queueId)}));
}

void DsQueue_Clear(int32_t queueId)
{
    if (queueId < 0) return;
    CallAndDrop(F_DsQueueClear, {Real(queueId)});
}

int32_t DsMap_CreateEmpty()
{
    return NearestInt(Call(F_DsMapCreate, {}));
}

void DsMap_Clear(int32_t mapId)
{
    CallAndDrop(F_DsMapClear, {Real(mapId)});
}

void DsMap_AddInt(int32_t mapId, const char* key, int32_t value)
{
    CallAndDrop(F_DsMapAdd, {Real(mapId), String(key), Real(value)});
}

void DsMap_AddReal(int32_t mapId, const char* key, double value)
{
    CallAndDrop(F_DsMapAdd, {Real(mapId), String(key), Real(value)});
}

void DsMap_AddInt64(int32_t mapId, const char* key, uint32_t low, uint32_t high)
{
    RValue value;
    value.v64 = (int64_t)(((uint64_t)high << 32) | low);
    value.flags = 0;
    value.kind = VALUE_INT64;
    CallAndDrop(F_DsMapAdd, {Real(mapId), String(key), value});
}

void DsMap_AddString(int32_t mapId, const char* key, const char* value)
{
    CallAndDrop(F_DsMapAdd, {Real(mapId), String(key), String(value)});
}

void DsMap_AddListId(int32_t mapId, const char* key, int32_t listId)
{
    CallAndDrop(F_DsMapAddList, {Real(mapId), String(key), Real(listId)});
}

int32_t DsList_CreateEmpty()
{
    return NearestInt(Call(F_DsListCreate, {}));
}

void DsList_ClearById(int32_t listId)
{
    CDS_List* list = g_DsListTable.Get(listId);
    if (!list) return DsError_BadId();
    list->Clear();
}

void DsList_AddInt64(int32_t listId, uint32_t low, uint32_t high)
{
    CDS_List* list = g_DsListTable.Get(listId);
    if (!list) return DsError_BadId();
    RValue value;
    value.v64 = (int64_t)(((uint64_t)high << 32) | low);
    value.flags = 0;
    value.kind = VALUE_INT64;
    list->Add(&value);
}

void DsList_AddMapId(int32_t listId, int32_t mapId)
{
    CDS_List* list = g_DsListTable.Get(listId);
    if (!list) return DsError_BadId();
    RValue value = Real(mapId);
    list->Add(&value);
    CallAndDrop(F_DsListMarkAsMap, {Real(listId), Real(list->Size() - 1)});
}

namespace {
bool AddUnchecked(int32_t mapIndex, const char* key, double real, const char* text)
{
    DsScopedLock lock;
    CDS_KeyMap* map = g_DsMapTable.Get(mapIndex);
    if (!map) return false;
    return map->AddEntry(key, real, text);
}
} // namespace

bool DsMap_AddRealUnchecked(int32_t mapIndex, const char* key, double value)
{
    return AddUnchecked(mapIndex, key, value, nullptr);
}

bool DsMap_AddStringUnchecked(int32_t mapIndex, const char* key, const char* value)
{
    return AddUnchecked(mapIndex, key, 0.0, value ? value : "");
}
