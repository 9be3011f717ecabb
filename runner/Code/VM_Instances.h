// What the VM needs of instances: the object behind an instance pointer,
// the targets of variable access and of with-blocks, and names for
// messages. Instances are script objects (an instance is a ZuObjectBase at
// the same address), so self and other are read as objects. The instance
// module installs the lookups; until it does, object and instance targets
// find nothing.
#pragma once
#include <cstdint>

class CInstance;
class ZuObjectBase;

inline ZuObjectBase* VM_ObjectOf(CInstance* instance)
{
    return reinterpret_cast<ZuObjectBase*>(instance);
}
inline CInstance* VM_InstanceOf(ZuObjectBase* object)
{
    return reinterpret_cast<CInstance*>(object);
}

// A growable list of with targets in collection order.
struct VMTargetList {
    CInstance** items = nullptr;  // memory-manager block
    int32_t count = 0;
    int32_t capacity = 0;
    // Appends an instance once (a second append of the same one is ignored).
    void Add(CInstance* instance);
    void Free();
};

struct VMInstanceAccess {
    // Live targets of a with-block for a target code: -3 the active
    // instances in list order, 0 .. 99,999 an object's instances (its own
    // list, then those waiting in the change and activation queues),
    // 100,000 and above the instance with that id. Unknown codes add
    // nothing.
    void (*collectTargets)(int32_t target, VMTargetList* out);
    // The instance a variable access on a target code reads or writes: -3
    // the first active instance, an object's first instance, an instance by
    // id; null when there is none.
    CInstance* (*findTarget)(int32_t target);
    // Object index of an instance (for messages); -1 when unknown.
    int32_t (*objectIndexOf)(CInstance* instance);
    // Name of an object index; "<undefined>" when there is none.
    const char* (*objectName)(int32_t objectIndex);
};

// Null restores the defaults (nothing found).
void VM_SetInstanceAccess(const VMInstanceAccess* access);
const VMInstanceAccess& VM_GetInstanceAccess();
