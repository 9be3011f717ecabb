/*
 * Implements the storage and life cycle of script objects. ZuObjectBase_Alloc recycles an object
 * from the free list or makes one, registers it with the collector and adds a slot array on
 * request. Access by name first finds the variable id, then goes through GetSlot: to the slot
 * array, which grows when needed, or, without an array, to the property map, whose nodes come from
 * a shared pool. The typed setters go through SlotForWrite, which empties the slot before the new
 * value is written. Map lookups and the copy run a deferred fill first, so late-made properties
 * are not missed.
 */
#include "Code/ZuObjectBase.h"

#include <cstring>

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/GC.h"
#include "Code/PropertyMap.h"
#include "Code/PropertyNodePool.h"
#include "Code/ValueArray.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

namespace {

constexpr int32_t INITIAL_MAP_CAPACITY = 8;

// Sets up every entry up to the capacity, so slots past the count are valid before they are used.
// A count of 0 gives null, and an object without an array keeps its variables in the map.
RValue* AllocateSlots(int32_t count, uint32_t kind)
{
    if (count <= 0) return nullptr;
    auto* slots = static_cast<RValue*>(MM_Alloc(sizeof(RValue) * (size_t)count, false));
    for (int32_t i = 0; i < count; ++i) {
        slots[i].v64 = 0;
        slots[i].flags = 0;
        slots[i].kind = kind;
    }
    return slots;
}

// Walks the capacity, not the slot count, since every entry up to it holds a valid value. The
// capacity itself is left as it was, so a caller that keeps the object has to reset it.
void ReleaseSlots(ZuObjectBase* object)
{
    if (!object->m_slots) return;
    for (int32_t i = 0; i < object->m_capacity; ++i) ZuObjectBase_ReleaseValue(&object->m_slots[i]);
    MemoryManager_Free(object->m_slots);
    object->m_slots = nullptr;
}

void ReleaseMap(ZuObjectBase* object)
{
    PropertyMap* map = object->m_map;
    if (!map) return;
    ++g_PropertyNodePool.mapReleases;
    for (int32_t i = 0; i < map->capacity; ++i) {
        PropertyMapEntry& e = map->entries[i];
        // A hash of 0 marks an empty entry. Other entries have their value released before the
        // node goes back to the pool, because the pool hands nodes out again for other maps.
        if (e.hash == 0 || !e.value) continue;
        ZuObjectBase_ReleaseValue(e.value);
        g_PropertyNodePool.Give(e.value);
    }
    map->Free();
    delete map;
    object->m_map = nullptr;
}

void FreePatternData(ZuObjectBase* object)
{
    if (g_Code.patternFree) {
        if (object->m_pattern) g_Code.patternFree(object->m_pattern);
        if (object->m_patternStudy) g_Code.patternFree(object->m_patternStudy);
    }
    object->m_pattern = nullptr;
    object->m_patternStudy = nullptr;
}

// Grows a slot array so that index fits: names added while running get
// slots beyond the count the object was made with.
RValue* GrowSlots(ZuObjectBase* object, int32_t index)
{
    int32_t count = index + 1;
    if (count > object->m_capacity) {
        // Doubles the capacity unless the index needs more: with 10 slots, index 10 gives capacity
        // 20 and index 40 gives 41. Indices 11 to 19 then only raise the count. Growth moves the
        // array, so slot pointers taken earlier must not be used after it.
        int32_t capacity = object->m_capacity * 2 > count ? object->m_capacity * 2 : count;
        RValue* grown = AllocateSlots(capacity, object->m_defaultKind);
        std::memcpy(grown, object->m_slots, sizeof(RValue) * (size_t)object->m_slotCount);
        // Arrays record the value that owns them; moved slots take over.
        for (int32_t i = 0; i < object->m_slotCount; ++i) {
            RValue* v = &grown[i];
            if (RValue_Kind(v) == VALUE_ARRAY && v->pArr && v->pArr->owner == &object->m_slots[i]) {
                v->pArr->owner = v;
            }
        }
        // Frees only the block: the values were moved by memcpy and now belong to the new array,
        // so releasing them here would destroy what it holds.
        MemoryManager_Free(object->m_slots);
        object->m_slots = grown;
        object->m_capacity = capacity;
    }
    object->m_slotCount = count;
    return &object->m_slots[index];
}

// Gives the name's slot with its old content released and left undefined, so the setters only
// write value, kind and flags. The name gets an id when it has none; null means there is no id or
// no slot.
RValue* SlotForWrite(ZuObjectBase* object, const char* name)
{
    int32_t id = Code_Variable_FindOrAdd(object, name);
    if (id < 0) return nullptr;
    RValue* slot = object->GetSlot(id);
    if (slot) ZuObjectBase_ReleaseValue(slot);
    return slot;
}

} // namespace

void ZuObjectBase_ReleaseValue(RValue* value)
{
    RValue_Release(value);
    RValue_SetUndefined(value);
}

// The capacity is recorded although no array exists yet; ZuObjectBase_Alloc makes the array when
// one is asked for.
ZuObjectBase::ZuObjectBase(int32_t slotCount, uint32_t defaultKind)
    : m_slotCount(slotCount), m_capacity(slotCount), m_lastVisited(g_GC.collectionNumber),
      m_createdAt(g_GC.collectionNumber), m_defaultKind(defaultKind)
{
}

ZuObjectBase::~ZuObjectBase()
{
    // A fill still pending for this object is cancelled, as the global pointer would otherwise
    // outlive it and could match a new object at the same address.
    if (g_Code.unfilledObject == this) ZuObjectBase_DeferFill(nullptr, nullptr);
    ReleaseMap(this);
    ReleaseSlots(this);
    m_prototype = nullptr;
    m_slotCount = 0;
    FreePatternData(this);
    if (m_createBacktrace) MemoryManager_Free(m_createBacktrace);
    if (m_createCallStack) MemoryManager_Free(m_createCallStack);
    m_createBacktrace = m_createCallStack = nullptr;
}

void* ZuObjectBase::operator new(size_t size)
{
    return MM_Alloc(size, true);
}

void ZuObjectBase::operator delete(void* block)
{
    MemoryManager_Free(block);
}

RValue* ZuObjectBase::SlotAt(int32_t index)
{
    return GetSlot(index);
}

// Reached without a slot array or with an index outside the count. GetSlot compares as unsigned,
// so -1 becomes 4294967295 and lands here, where it is refused.
RValue* ZuObjectBase::GetSlotSlow(int32_t index)
{
    if (index < 0) return nullptr;
    if (!m_slots) return FindMapSlot(index);
    return GrowSlots(this, index);
}

void ZuObjectBase::CreatePropertyMap()
{
    m_map = new PropertyMap();
    m_map->Init(INITIAL_MAP_CAPACITY);
    m_mapState = 0;
}

// Finds or creates, so merely looking up an absent id adds a node of the default kind to the map.
// The fill comes first so that a deferred property is found instead of a blank node being made in
// its place.
RValue* ZuObjectBase::FindMapSlot(int32_t id)
{
    ZuObjectBase_Fill(this);
    if (!m_map) CreatePropertyMap();
    RValue* node = SlotMap_FindValue(m_map, id);
    if (node) return node;
    node = g_PropertyNodePool.Take();
    node->v64 = 0;
    node->flags = 0;
    node->kind = m_defaultKind;
    m_map->Insert(id, node);
    return node;
}

// An unknown name gives null and is not added, but a known name that this object's map lacks still
// gets a node through GetSlot.
RValue* ZuObjectBase::FindProperty(const char* name)
{
    int32_t id = Code_Variable_Find(this, name);
    return id < 0 ? nullptr : GetSlot(id);
}

RValue* ZuObjectBase::FindOrAddProperty(const char* name)
{
    int32_t id = Code_Variable_FindOrAdd(this, name);
    return id < 0 ? nullptr : GetSlot(id);
}

bool ZuObjectBase::HasProperty(const char* name)
{
    ZuObjectBase_Fill(this);
    if (!m_map) return false;
    int32_t id = Code_Variable_Find(this, name);
    if (id < 0) return false;
    // Searches the map directly, because GetSlot would create the missing node. An unset node
    // counts as absent, since earlier lookups may have left one behind.
    RValue* node = SlotMap_FindValue(m_map, id);
    return node && RValue_Kind(node) != VALUE_UNSET;
}

void ZuObjectBase::SetNamedObject(const char* name, ZuObjectBase* value, uint32_t flags)
{
    if (!(m_flags & OBJECT_FLAG_EXTENSIBLE)) return;
    RValue* slot = SlotForWrite(this, name);
    if (!slot) return;
    slot->pObj = value;
    slot->kind = VALUE_OBJECT;
    slot->flags = flags;
}

void ZuObjectBase::SetNamedBool(const char* name, bool value, uint32_t flags)
{
    if (!(m_flags & OBJECT_FLAG_EXTENSIBLE)) return;
    RValue* slot = SlotForWrite(this, name);
    if (!slot) return;
    slot->val = value ? 1.0 : 0.0;
    slot->kind = VALUE_BOOL;
    slot->flags = flags;
}

void ZuObjectBase::SetNamedInt(const char* name, int64_t value, uint32_t flags)
{
    // Stored as a double, so integers beyond 2^53 can lose their last digits: 9007199254740993
    // becomes 9007199254740992.
    SetNamedReal(name, (double)value, flags);
}

void ZuObjectBase::SetNamedReal(const char* name, double value, uint32_t flags)
{
    if (!(m_flags & OBJECT_FLAG_EXTENSIBLE)) return;
    RValue* slot = SlotForWrite(this, name);
    if (!slot) return;
    slot->val = value;
    slot->kind = VALUE_REAL;
    slot->flags = flags;
}

void ZuObjectBase::SetNamedString(const char* name, const char* value, uint32_t flags)
{
    if (!(m_flags & OBJECT_FLAG_EXTENSIBLE)) return;
    RValue* slot = SlotForWrite(this, name);
    if (!slot) return;
    RValue_InitString(slot, value);
    slot->flags = flags;
}

void ZuObjectBase::SetNamedPointer(const char* name, void* value, uint32_t flags)
{
    if (!(m_flags & OBJECT_FLAG_EXTENSIBLE)) return;
    RValue* slot = SlotForWrite(this, name);
    if (!slot) return;
    slot->ptr = value;
    slot->kind = VALUE_PTR;
    slot->flags = flags;
}

void ZuObjectBase::SetNamedValue(const char* name, const RValue* value, uint32_t flags)
{
    if (!(m_flags & OBJECT_FLAG_EXTENSIBLE)) return;
    // Copy first: value may live in the slot that is about to be released.
    RValue copy;
    ContextStack_Push(this);
    {
        ContextStack_ScopeEnd pop;
        RValue_Copy(&copy, value);
    }
    RValue* slot = SlotForWrite(this, name);
    if (!slot) {
        RValue_Release(&copy);
        return;
    }
    *slot = copy;
    // The content has moved from the local copy to the slot, so the copy is not released here. An
    // array that recorded the local as its owner must now name the slot, because the local ends
    // with this call.
    if (RValue_Kind(slot) == VALUE_ARRAY && slot->pArr && slot->pArr->owner == &copy) {
        slot->pArr->owner = slot;
    }
    slot->flags = flags;
}

// Replaces this object's whole map, and leaves it empty when from has none. from must be another
// object, because the old map is released before from's is read.
void ZuObjectBase::CopyProperties(ZuObjectBase* from)
{
    ZuObjectBase_Fill(from);
    ZuObjectBase_Fill(this);
    if (m_map) {
        ReleaseMap(this);
    }
    CreatePropertyMap();
    if (!from->m_map) return;
    int32_t cursor = 0;
    int32_t key = 0;
    while (RValue* source = from->m_map->Next(&cursor, &key)) {
        RValue* node = g_PropertyNodePool.Take();
        RValue_Copy(node, source);
        // Objects are not reference counted, so the collector is told of the new reference from
        // this object.
        if (RValue_Kind(source) == VALUE_OBJECT) GC_NoteReference(this, source->pObj);
        m_map->Insert(key, node);
    }
}

CScriptRef::CScriptRef(int32_t slotCount, uint32_t defaultKind) : ZuObjectBase(slotCount, defaultKind)
{
    m_scope.v64 = 0;
    m_scope.flags = 0;
    m_scope.kind = VALUE_UNSET;
    m_boundThis = m_scope;
    m_classKind = OBJECT_KIND_FUNCTION;
    m_collectorIndex = ObjectTable_Add(this);
}

CScriptRef::~CScriptRef()
{
    ++g_Code.functionsFreed;
    RValue_Release(&m_scope);
    RValue_Release(&m_boundThis);
}

ZuObjectBase* ZuObjectBase_Alloc(int32_t slotCount, uint32_t defaultKind, bool withSlotArray)
{
    ZuObjectBase* object = g_ObjectTable.freeList;
    if (object) {
        g_ObjectTable.freeList = object->m_nextFree;
        object->m_nextFree = nullptr;
        // A recycled object that was cleared has capacity 0, so a request for 10 slots allocates
        // here. A new object already has capacity 10 but no array, and gets it from the check
        // after this branch.
        if (object->m_capacity < slotCount) {
            object->m_capacity = slotCount;
            if (withSlotArray) object->m_slots = AllocateSlots(slotCount, defaultKind);
        }
        object->m_slotCount = slotCount;
        object->m_defaultKind = defaultKind;
        object->m_classKind = OBJECT_KIND_ORDINARY;
        // A recycled object starts like a new one, not with the hooks and
        // flags of the class it had before.
        object->m_flags = OBJECT_FLAG_EXTENSIBLE;
        object->m_getOwnProperty = nullptr;
        object->m_delete = nullptr;
        object->m_defineOwnProperty = nullptr;
        object->m_textVisit = 0;
    } else {
        object = new ZuObjectBase(slotCount, defaultKind);
    }
    if (withSlotArray && !object->m_slots) {
        object->m_slots = AllocateSlots(slotCount, defaultKind);
        object->m_capacity = slotCount;
    }
    object->m_collectorIndex = ObjectTable_Add(object);
    object->m_generation = 0;
    object->m_createdAt = g_GC.collectionNumber;
    object->m_lastVisited = g_GC.collectionNumber;
    return object;
}

// Sets both globals or clears both, so a null object or a null fill cancels. A second call
// replaces a pending fill, which then never runs.
void ZuObjectBase_DeferFill(ZuObjectBase* object, void (*fill)(ZuObjectBase* object))
{
    g_Code.unfilledObject = fill ? object : nullptr;
    g_Code.fillObject = object ? fill : nullptr;
}

void ZuObjectBase_RunFill()
{
    ZuObjectBase* const object = g_Code.unfilledObject;
    void (*const fill)(ZuObjectBase*) = g_Code.fillObject;
    // Cleared first: the fill writes the object's properties through the
    // ways that ask for it.
    ZuObjectBase_DeferFill(nullptr, nullptr);
    if (object && fill) fill(object);
}

// Overwrites kind and pointer without releasing what value held, so the caller must have released
// it; the flags stay as they were.
ZuObjectBase* RValue_NewObject(RValue* value)
{
    ZuObjectBase* object = ZuObjectBase_Alloc(Code_Variable_InstanceCount(), VALUE_UNSET, false);
    value->kind = VALUE_OBJECT;
    value->pObj = object;
    return object;
}

CScriptRef* RValue_NewScriptRef(RValue* value)
{
    // Made with new, not taken from the free list, whose entries are only known to be ZuObjectBase
    // and may lack the fields of a CScriptRef.
    auto* ref = new CScriptRef(Code_Variable_InstanceCount(), VALUE_UNSET);
    value->kind = VALUE_OBJECT;
    value->pObj = ref;
    return ref;
}

void ZuObjectBase_ClearProperties(ZuObjectBase* object)
{
    // Its properties go: none are to be made any more.
    if (g_Code.unfilledObject == object) ZuObjectBase_DeferFill(nullptr, nullptr);
    // The slots go before the capacity is zeroed, because ReleaseSlots counts by it. Capacity 0
    // then makes ZuObjectBase_Alloc allocate a new array when the object is recycled.
    ReleaseSlots(object);
    object->m_slotCount = 0;
    object->m_capacity = 0;
    ReleaseMap(object);
    FreePatternData(object);
    object->m_prototype = nullptr;
}

void ObjectFreeList_DeleteAll()
{
    while (ZuObjectBase* object = g_ObjectTable.freeList) {
        // The head moves on before the delete, since the link to the next object lies inside the
        // one being deleted.
        g_ObjectTable.freeList = object->m_nextFree;
        delete object;
    }
}

bool ZuObjectBase_IsFunction(const ZuObjectBase* object)
{
    return object && object->IsFunction();
}

int32_t* ZuObjectBase_TextVisitWord(ZuObjectBase* object)
{
    return &object->m_textVisit;
}
