// Script objects. Every value of kind object points to a ZuObjectBase: the
// global object, locals objects, objects of the script object library,
// function objects and (through a later subclass) instances. An object keeps
// its variables either in a slot array indexed by slot (fixed-size objects:
// instances, the global object, locals) or in its own property map keyed by
// variable id (every other object). Objects are not reference counted; the
// collector (Code/GC.h) disposes those that cannot be reached.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/Code_State.h"
#include "Code/RValue.h"

class PropertyMap;
class CInstance;
class CScript;
class CCode;

// Class kinds.
enum : int32_t {
    OBJECT_KIND_ORDINARY = 0,
    OBJECT_KIND_ACCESSOR_PAIR = 2,
    OBJECT_KIND_FUNCTION = 3,
};

// Object flags.
enum : uint32_t {
    OBJECT_FLAG_EXTENSIBLE = 1u << 0,
};

class CInstanceBase {
public:
    RValue* m_slots = nullptr;  // null while the variables live in the map

    virtual ~CInstanceBase() = default;
    virtual RValue* SlotAt(int32_t index) = 0;
};

class ZuObjectBase : public CInstanceBase {
public:
    using GetOwnPropertyHook = void (*)(ZuObjectBase* object, RValue* out, const char* name);
    using DeleteHook = void (*)(ZuObjectBase* object, RValue* out, const char* name, bool strict);
    using DefineOwnPropertyHook = int (*)(ZuObjectBase* object, const char* name,
                                          RValue* descriptor, bool throwOnFail);

    ZuObjectBase* m_nextFree = nullptr;
    ZuObjectBase* m_scopeParent = nullptr;
    char* m_createBacktrace = nullptr;
    char* m_createCallStack = nullptr;
    ZuObjectBase* m_prototype = nullptr;
    void* m_pattern = nullptr;
    void* m_patternStudy = nullptr;
    int32_t m_slotCount = 0;
    uint32_t m_flags = OBJECT_FLAG_EXTENSIBLE;
    int32_t m_capacity = 0;
    int32_t m_textVisit = 0;
    uint32_t m_lastVisited = 0;
    int32_t m_generation = 0;
    uint32_t m_createdAt = 0;
    bool m_instance = false;  // set once by an instance's constructor (IsInstance)
    const char* m_className = nullptr;
    int32_t m_collectorIndex = -1;
    int32_t m_classKind = OBJECT_KIND_ORDINARY;
    GetOwnPropertyHook m_getOwnProperty = nullptr;
    DeleteHook m_delete = nullptr;
    DefineOwnPropertyHook m_defineOwnProperty = nullptr;
    uint32_t m_defaultKind = VALUE_UNSET;
    uint32_t m_mapState = 0;
    PropertyMap* m_map = nullptr;

    // Not registered with the collector.
    ZuObjectBase(int32_t slotCount, uint32_t defaultKind);
    ~ZuObjectBase() override;
    ZuObjectBase(const ZuObjectBase&) = delete;
    ZuObjectBase& operator=(const ZuObjectBase&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The value of slot / variable id: the slot array entry (the caller keeps
    // the index below the slot count), else the map node, created (with the
    // default kind) when absent.
    RValue* SlotAt(int32_t index) override;
    // Negative indices give null. A slot array grows when a name added while
    // running needs a slot past its count.
    RValue* GetSlot(int32_t index)
    {
        if (m_slots && (uint32_t)index < (uint32_t)m_slotCount) return &m_slots[index];
        return GetSlotSlow(index);
    }
    RValue* GetSlotSlow(int32_t index);
    RValue* FindMapSlot(int32_t id);
    RValue* GetPropertyValue(int32_t id) { return FindMapSlot(id); }
    void CreatePropertyMap();

    // By name: the name's variable id (Code_Variable_Find / FindOrAdd).
    RValue* FindProperty(const char* name);
    RValue* FindOrAddProperty(const char* name);
    // True when the map holds a set value under the name (slot arrays are not
    // consulted).
    bool HasProperty(const char* name);

    // Typed named setters: nothing happens on a non-extensible object.
    void SetNamedObject(const char* name, ZuObjectBase* value, uint32_t flags);
    void SetNamedBool(const char* name, bool value, uint32_t flags);
    void SetNamedInt(const char* name, int64_t value, uint32_t flags);
    void SetNamedReal(const char* name, double value, uint32_t flags);
    void SetNamedString(const char* name, const char* value, uint32_t flags);
    void SetNamedPointer(const char* name, void* value, uint32_t flags);
    void SetNamedValue(const char* name, const RValue* value, uint32_t flags);

    // Gives this (map-less) object a copy of every map entry of from.
    void CopyProperties(ZuObjectBase* from);

    // Collector walk (Code/GC.cpp).
    void GCMark(uint32_t* bitmap, int32_t bitCount);

    bool IsFunction() const { return m_classKind == OBJECT_KIND_FUNCTION; }
    // True for an instance of an object (whose built-in instance variables
    // are fields of its own), false for every script object. A field, not a
    // virtual call: the VM asks it on every built-in it reads.
    bool IsInstance() const { return m_instance; }
};

// A builtin handler as function objects call it.
using ScriptRefNative = void (*)(RValue* result, CInstance* self, CInstance* other,
                                 int32_t argumentCount, RValue* arguments);

// The function object (class kind 3).
class CScriptRef : public ZuObjectBase {
public:
    CScript* m_script = nullptr;
    ScriptRefNative m_native = nullptr;
    RValue m_scope;
    RValue m_boundThis;
    CCode* m_code = nullptr;
    void* m_hasInstance = nullptr;
    void* m_construct = nullptr;

    // Registers itself with the collector.
    CScriptRef(int32_t slotCount, uint32_t defaultKind);
    ~CScriptRef() override;
};


// A registered object: a recycled one from the free list when there is one.
ZuObjectBase* ZuObjectBase_Alloc(int32_t slotCount, uint32_t defaultKind, bool withSlotArray);
// Makes value an object value of a new map-keeping object.
ZuObjectBase* RValue_NewObject(RValue* value);
// Makes value an object value of a new function object.
CScriptRef* RValue_NewScriptRef(RValue* value);
// Releases every slot and map value, frees slot array, map and pattern data
// and clears the prototype.
void ZuObjectBase_ClearProperties(ZuObjectBase* object);
// Deletes the objects waiting on the free list.
void ObjectFreeList_DeleteAll();
// Releases what a value owns and leaves it undefined (flags 0).
void ZuObjectBase_ReleaseValue(RValue* value);

// Installs the deleter for compiled pattern data of regular-expression
// objects (the pattern library's; null: the data is not freed here).
inline void ZuObjectBase_SetPatternFree(void (*patternFree)(void* data))
{
    g_Code.patternFree = patternFree;
}

// An object whose own properties are made the first time anything looks at
// them (the object model's table of builtin functions: thousands of function
// objects most games never read). Until then it has no property map, so the
// VM's property sites never take it for a plain object; every reader of an
// object's map (the own-slot and map-slot lookups, the walks over its
// properties, the copy, the debugger's views) calls ZuObjectBase_Fill first,
// which runs fill once. One object at a time; null cancels.
void ZuObjectBase_DeferFill(ZuObjectBase* object, void (*fill)(ZuObjectBase* object));
void ZuObjectBase_RunFill();
inline void ZuObjectBase_Fill(const ZuObjectBase* object)
{
    if (object == g_Code.unfilledObject && object) [[unlikely]]
        ZuObjectBase_RunFill();
}
// Runs the pending fill, if any (before another thread may read objects).
inline void ZuObjectBase_FillPending()
{
    if (g_Code.unfilledObject) ZuObjectBase_RunFill();
}

// Entries the value layer asks of objects.
bool ZuObjectBase_IsFunction(const ZuObjectBase* object);
int32_t* ZuObjectBase_TextVisitWord(ZuObjectBase* object);
