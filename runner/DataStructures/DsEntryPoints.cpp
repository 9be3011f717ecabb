/*
 * Lets native code create, fill and drop maps, queues and lists by id. The adders build an RValue
 * from a C value, look the id up in its table and pass the value to the structure. A nested map or
 * list is stored as a real holding its id, with a mark in the kind word and a stamp taken from the
 * target's serial at that moment. Functions that change a map do so under DsScopedLock, and a new
 * map is put in its slot before that lock is dropped.
 */
#include "DataStructures/DsEntryPoints.h"

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DsIdTable.h"

int32_t DsMap_NetworkEventMapId()
{
    return g_Ds.networkEventMapId;
}

void DsMap_SetNetworkEventMapId(int32_t id)
{
    g_Ds.networkEventMapId = id;
}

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
    // The value gets a defined kind first, so RValue_InitString does not start from an
    // uninitialised one.
    RValue_SetUndefined(&r);
    RValue_InitString(&r, text);
    return r;
}

// Adds key -> value to the map and releases both values.
void AddKeyed(int32_t mapId, const char* key, RValue value)
{
    RValue keyValue = String(key);
    // The outcome is dropped: when no map has the id or the key is held already, the value is just
    // released below.
    DsMap_Add(mapId, &keyValue, &value);
    RValue_Release(&keyValue);
    RValue_Release(&value);
}

// The stamp ties the mark to the structure that the id names now.
uint32_t SerialOf(DsNested kind, const RValue* value)
{
    int32_t id = Real_TruncToInt32(value->val);
    if (kind == DsNested::Map) {
        CDS_KeyMap* map = Ds_MapTable().Get(id);
        return map ? map->m_serial : 0;
    }
    CDS_List* list = Ds_ListTable().Get(id);
    return list ? list->m_serial : 0;
}
} // namespace

int32_t DsMap_CreateFromPairs(const DsMapPair* pairs, int32_t count)
{
    DsScopedLock lock;
    auto* map = new CDS_KeyMap();
    // With count 0 the array is never read, so null pairs are fine and the map stays empty.
    for (int32_t i = 0; i < count; ++i) map->AddEntry(pairs[i].key, pairs[i].real, pairs[i].text);
    int32_t id = DsMap_NewSlot();
    Ds_MapTable().entries[id] = map;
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
    // The result of AddEntry is not passed on: true means that the map was found, even if it held
    // the key already.
    map->AddEntry(key, real, nullptr);
    return true;
}

CDS_KeyMap* DsMap_Get(int32_t mapId)
{
    DsScopedLock lock;
    // The lock covers only the lookup. The caller uses the pointer after it is dropped, so the map
    // must not be destroyed meanwhile.
    return Ds_MapTable().Get(mapId);
}

void DsMap_Destroy(int32_t mapId)
{
    DsScopedLock lock;
    if (!Ds_MapTable().InRange(mapId)) return DsError_BadId();
    CDS_KeyMap* map = Ds_MapTable().entries[mapId];
    if (!map) return;
    // The slot is emptied before the delete, so a nested mark in the map that leads back to this
    // id finds nothing.
    Ds_MapTable().Release(mapId);
    delete map;
}

int32_t DsQueue_Create()
{
    int32_t id = Ds_QueueTable().NewSlot();
    Ds_QueueTable().entries[id] = new CDS_Queue();
    return id;
}

void DsQueue_EnqueueValues(int32_t queueId, const DsQueueEntry* entries, int32_t count)
{
    if (queueId < 0 || count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        RValue value = Real(entries[i].real);
        if (entries[i].pointer) {
            value.ptr = entries[i].pointer;
            // The kind has to change together with the payload, or the pointer would be read as a
            // real.
            value.kind = VALUE_PTR;
        }
        // The queue is looked up again for each entry; with no such queue the value is not stored.
        if (CDS_Queue* queue = DsIdTable_Find(Ds_QueueTable(), queueId)) queue->Enqueue(&value);
    }
}

void DsQueue_Dequeue(int32_t queueId, RValue* out)
{
    if (queueId < 0) return;
    RValue result;
    RValue_SetUndefined(&result);
    // An id without a queue, or a queue with nothing to give, yields undefined. A negative id has
    // already returned above and leaves out untouched.
    if (CDS_Queue* queue = DsIdTable_Find(Ds_QueueTable(), queueId))
        if (RValue* head = queue->Dequeue()) RValue_Copy(&result, head);
    // out must hold a valid value on entry, because its old content is released here. The
    // reference held by result then passes to out, so result itself is not released.
    RValue_Release(out);
    *out = result;
}

int32_t DsQueue_Size(int32_t queueId)
{
    if (queueId < 0) return 0;
    CDS_Queue* queue = DsIdTable_Find(Ds_QueueTable(), queueId);
    // 0 means either an empty queue or no queue at all.
    return queue ? queue->Size() : 0;
}

void DsQueue_Clear(int32_t queueId)
{
    if (queueId < 0) return;
    if (CDS_Queue* queue = DsIdTable_Find(Ds_QueueTable(), queueId)) queue->Clear();
}

int32_t DsMap_CreateEmpty()
{
    DsScopedLock lock;
    int32_t id = DsMap_NewSlot();
    Ds_MapTable().entries[id] = new CDS_KeyMap();
    return id;
}

int32_t DsMap_CreateSized(int32_t buckets)
{
    DsScopedLock lock;
    int32_t id = DsMap_NewSlot();
    Ds_MapTable().entries[id] = new CDS_KeyMap(buckets);
    return id;
}

void DsMap_Clear(int32_t mapId)
{
    DsScopedLock lock;
    if (CDS_KeyMap* map = DsIdTable_Find(Ds_MapTable(), mapId)) map->Clear();
}

bool DsMap_Add(int32_t mapId, const RValue* key, const RValue* value)
{
    DsScopedLock lock;
    CDS_KeyMap* map = DsIdTable_Find(Ds_MapTable(), mapId);
    return map && map->Add(key, value);
}

void DsMap_AddInt(int32_t mapId, const char* key, int32_t value)
{
    AddKeyed(mapId, key, Real(value));
}

void DsMap_AddReal(int32_t mapId, const char* key, double value)
{
    AddKeyed(mapId, key, Real(value));
}

void DsMap_AddInt64(int32_t mapId, const char* key, uint32_t low, uint32_t high)
{
    RValue value;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298; both halves 0xFFFFFFFF give -1.
    value.v64 = (int64_t)(((uint64_t)high << 32) | low);
    value.flags = 0;
    value.kind = VALUE_INT64;
    AddKeyed(mapId, key, value);
}

void DsMap_AddString(int32_t mapId, const char* key, const char* value)
{
    AddKeyed(mapId, key, String(value));
}

void DsMap_AddListId(int32_t mapId, const char* key, int32_t listId)
{
    DsScopedLock lock;
    CDS_KeyMap* map = DsIdTable_Find(Ds_MapTable(), mapId);
    if (!map) return;
    RValue listValue = Real(listId);
    RValue marked;
    // Marking comes before the key string is made, so this return has nothing to release.
    if (!DsNested_MakeMarked(&listValue, listId, DsNested::List, &marked)) return;
    RValue keyValue = String(key);
    map->Add(&keyValue, &marked);
    RValue_Release(&keyValue);
}

int32_t DsList_CreateEmpty()
{
    int32_t id = DsList_NewSlot();
    Ds_ListTable().entries[id] = new CDS_List();
    return id;
}

void DsList_ClearById(int32_t listId)
{
    CDS_List* list = Ds_ListTable().Get(listId);
    if (!list) return DsError_BadId();
    list->Clear();
}

void DsList_AddInt64(int32_t listId, uint32_t low, uint32_t high)
{
    CDS_List* list = Ds_ListTable().Get(listId);
    if (!list) return DsError_BadId();
    RValue value;
    value.v64 = (int64_t)(((uint64_t)high << 32) | low);
    value.flags = 0;
    value.kind = VALUE_INT64;
    list->Add(&value);
}

void DsList_AddMapId(int32_t listId, int32_t mapId)
{
    CDS_List* list = Ds_ListTable().Get(listId);
    if (!list) return DsError_BadId();
    RValue value = Real(mapId);
    list->Add(&value);
    // Add appends, so the new value sits at Size() - 1 and is marked in place there. Unlike in
    // DsMap_AddListId, an id that names no live map is not refused: the value stays in the list
    // with stamp 0.
    DsList_MarkNested(list, list->Size() - 1, DsNested::Map);
}

RValue* DsList_MarkNested(CDS_List* list, int32_t position, DsNested kind)
{
    RValue* value = list->ValueAt(position);
    if (!value) return nullptr;
    value->kind |= kind == DsNested::Map ? KIND_MARK_NESTED_MAP : KIND_MARK_NESTED_LIST;
    // The bit was added without clearing older ones, so the kind that counts is read back from the
    // value, and the stamp is taken from that kind's table.
    DsNested marked = DsNested_Kind(value);
    if (marked != DsNested::None) DsNested_SetStamp(value, SerialOf(marked, value));
    return value;
}

// Writes marked only on success, so a caller must not read it after false.
bool DsNested_MakeMarked(const RValue* value, int32_t id, DsNested kind, RValue* marked)
{
    uint32_t serial = 0;
    if (kind == DsNested::Map) {
        CDS_KeyMap* target = Ds_MapTable().Get(id);
        if (!target) {
            DsError_Report("Invalid map index for value");
            return false;
        }
        serial = target->m_serial;
    } else {
        CDS_List* target = Ds_ListTable().Get(id);
        if (!target) {
            DsError_Report("Invalid list index for value");
            return false;
        }
        serial = target->m_serial;
    }
    *marked = *value;
    // A new nested value is always a plain real; a replacing one keeps the
    // low bits of its kind.
    const uint32_t bit = kind == DsNested::Map ? KIND_MARK_NESTED_MAP : KIND_MARK_NESTED_LIST;
    // The top four bits are cleared before the new mark is set, where DsList_MarkNested just adds
    // its bit. A kind of 0xF0000005 is cut to 0x00000005 and then gets the one mark.
    marked->kind = (marked->kind & 0x0FFFFFFFu) | bit;
    DsNested_SetStamp(marked, serial);
    return true;
}

namespace {
bool AddUnchecked(int32_t mapIndex, const char* key, double real, const char* text)
{
    DsScopedLock lock;
    CDS_KeyMap* map = Ds_MapTable().Get(mapIndex);
    if (!map) return false;
    // Unlike DsMap_AddRealIfExists, this passes on AddEntry's own result.
    return map->AddEntry(key, real, text);
}
} // namespace

bool DsMap_AddRealUnchecked(int32_t mapIndex, const char* key, double value)
{
    return AddUnchecked(mapIndex, key, value, nullptr);
}

bool DsMap_AddStringUnchecked(int32_t mapIndex, const char* key, const char* value)
{
    // Null text would make AddEntry store the real 0.0, so a null value is replaced to keep the
    // entry a string.
    return AddUnchecked(mapIndex, key, 0.0, value ? value : "");
}
