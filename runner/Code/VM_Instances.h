// What the VM needs of instances: the object behind an instance pointer,
// the targets of variable access and of with-blocks, and names for
// messages. Self and other are read as script objects: an instance is one,
// and a with-block over an object value makes that object self. Instances
// belong to the object model above the VM, which installs the lookups at
// start-up; until then there are no targets.
#pragma once
#include <cstdint>

class CInstance;
class ZuObjectBase;

// An instance is a ZuObjectBase at the same address (its only base); self
// may also be a plain script object carried as an instance pointer (below),
// so the conversion does not look at the dynamic type.
inline ZuObjectBase* VM_ObjectOf(CInstance* instance)
{
    return reinterpret_cast<ZuObjectBase*>(instance);
}
// Self of a with-block over an object value: a plain script object stands
// where an instance would. Only its variables may be used through it, so
// the pointer is carried as it is, never cast to an instance's type.
inline CInstance* VM_InstanceOf(ZuObjectBase* object)
{
    return reinterpret_cast<CInstance*>(object);
}

// A growable list of with targets in collection order.
struct VMTargetList {
    CInstance** items = nullptr;  // memory-manager block
    int32_t count = 0;
    int32_t capacity = 0;
    // Appends an instance. Collectors hand each instance once (the room's
    // active list holds it once, the with-list keeps it once, and the store
    // collection skips an instance it met already), so no
    // search for an earlier copy is made: that would make a with-block over
    // n instances cost n * n.
    void Add(CInstance* instance)
    {
        if (count == capacity) Grow();
        items[count++] = instance;
    }
    // Room for `more` further instances, so that a collector that knows
    // its count adds them without growing the block step by step.
    void Reserve(int32_t more);
    void Free();

private:
    void Grow();
};

struct VMInstanceAccess {
    // Live targets of a with-block for a target code: -3 the active
    // instances in list order, 0 .. 99,999 an object's instances (its own
    // list, then those waiting in the change and activation queues),
    // 100,000 and above the instance with that id. Unknown codes add
    // nothing.
    void (*collectTargets)(int32_t target, VMTargetList* out);
    // The instance a variable read on a target code reads: -3 the first
    // active instance, an object's first instance, an instance by id (also
    // a deactivated one); null when there is none.
    CInstance* (*findTarget)(int32_t target);
    // Object index of an instance (for messages); -1 when unknown.
    int32_t (*objectIndexOf)(CInstance* instance);
    // Name of an object index; "<undefined>" when there is none.
    const char* (*objectName)(int32_t objectIndex);
    // Every instance a variable store on a target code writes: an object's
    // live instances (its list, then the change and activation queues), the
    // instance with an id (also a deactivated one). The default stores into
    // the one instance findTarget gives.
    void (*collectStoreTargets)(int32_t target, VMTargetList* out);
};

// Installs the lookups; null, and any null entry, restores the defaults: no
// targets, no object index, every object name "<undefined>".
void VM_SetInstanceAccess(const VMInstanceAccess* access);
const VMInstanceAccess& VM_GetInstanceAccess();
