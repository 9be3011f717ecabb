/*
 * Marks what the game can reach in the caller's DebugLiveSet, which can then tell whether a number
 * from outside is one of the marked addresses. Debug_CollectLive hands the roots to a CWalk, whose
 * Object and Value mark each new address and queue it. Run has to come last, as it empties the
 * queues and follows the contents. The set holds bare addresses and keeps nothing alive, so it is
 * good only until something in it is freed.
 */
#include "Debugger/Debugger_Live.h"

#include <vector>

#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/PropertyMap.h"
#include "Code/RValue.h"
#include "Code/VM.h"
#include "Code/VM_Frame.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Platform/HashIterator.h"

namespace {

class CWalk {
public:
    explicit CWalk(DebugLiveSet* live) : m_live(live) {}

    void Object(ZuObjectBase* object)
    {
        // An address is marked when it is queued, not when it is visited. Two objects that refer
        // to each other are therefore queued once each, and the walk ends.
        if (object && m_live->objects.insert(object).second) m_objects.push_back(object);
    }
    void Value(const RValue* v)
    {
        if (!v) return;
        switch (RValue_Kind(v)) {
        case VALUE_ARRAY:
            if (v->pArr && m_live->arrays.insert(v->pArr).second) m_arrays.push_back(v->pArr);
            break;
        case VALUE_OBJECT: Object(v->pObj); break;
        default: break;
        }
    }
    void Values(const RValue* values, int32_t count)
    {
        for (int32_t i = 0; values && i < count; ++i) Value(&values[i]);
    }
    void Run()
    {
        while (!m_arrays.empty() || !m_objects.empty()) {
            if (!m_arrays.empty()) {
                const ValueArray* a = m_arrays.back();
                m_arrays.pop_back();
                for (int32_t r = 0; a->rows && r < a->rowCount; ++r) Values(a->rows[r].items, a->rows[r].length);
                continue;
            }
            ZuObjectBase* o = m_objects.back();
            m_objects.pop_back();
            Values(o->m_slots, o->m_slotCount);
            // m_map is looked at only after this call; Debug_WriteObjectMembers keeps the same
            // order.
            ZuObjectBase_Fill(o);
            if (o->m_map) {
                int32_t cursor = 0, key = 0;
                while (const RValue* value = o->m_map->Next(&cursor, &key)) Value(value);
            }
        }
    }

private:
    DebugLiveSet* m_live;
    std::vector<const ValueArray*> m_arrays;
    std::vector<ZuObjectBase*> m_objects;
};

} // namespace

ValueArray* DebugLiveSet::Array(uint64_t address) const
{
    const void* p = reinterpret_cast<const void*>(uintptr_t(address));
    return arrays.count(p) ? static_cast<ValueArray*>(const_cast<void*>(p)) : nullptr;
}

ZuObjectBase* DebugLiveSet::Object(uint64_t address) const
{
    const void* p = reinterpret_cast<const void*>(uintptr_t(address));
    // The cast back is valid because CWalk::Object stored the address as a ZuObjectBase pointer,
    // for instances too.
    return objects.count(p) ? static_cast<ZuObjectBase*>(const_cast<void*>(p)) : nullptr;
}

void Debug_CollectLive(DebugLiveSet* live)
{
    CWalk walk(live);
    walk.Object(GlobalScriptObject());
    InstanceIdMap& map = Instance_IdMap();
    HashIterator<InstanceIdMap> it(&map);
    for (CInstance* in = it.SeekBucket(); it.node; in = it.Next()) walk.Object(in);
    for (int32_t i = 0; i < g_ObjectTable.capacity && g_ObjectTable.entries; ++i) walk.Object(g_ObjectTable.entries[i]);
    for (VMFrame* f = VM_CurrentFrame(); f; f = f->previous) {
        walk.Object(f->self);
        walk.Object(f->other);
        walk.Object(f->locals);
        walk.Values(f->arguments, f->argumentCount);
        // Record 0 is passed over, as in WriteFrames; the frame's own fields were handed over just
        // above.
        for (int32_t i = 1; f->calls && i < VM_CallCount(f); ++i) {
            const VMCallRecord& c = f->calls[i];
            walk.Object(c.self);
            walk.Object(c.other);
            walk.Object(c.locals);
            walk.Values(c.arguments, c.argumentCount);
        }
    }
    walk.Run();
}
