#include "Code/WithStatement.h"

#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Object/Instance_Queues.h"

namespace {

struct WithListHead {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
};
WithListHead s_withList;

void Unlink(CInstance* inst)
{
    WithListNode& n = inst->m_withNode;
    if (n.prev) n.prev->m_withNode.next = n.next;
    else s_withList.head = n.next;
    if (n.next) n.next->m_withNode.prev = n.prev;
    else s_withList.tail = n.prev;
    n = WithListNode{};
    --s_withList.count;
}

void LinkAtEnd(CInstance* inst)
{
    WithListNode& n = inst->m_withNode;
    n.prev = s_withList.tail;
    n.next = nullptr;
    n.list = &s_withList;
    if (s_withList.tail) s_withList.tail->m_withNode.next = inst;
    else s_withList.head = inst;
    s_withList.tail = inst;
    ++s_withList.count;
}

CInstance** NewList(int32_t count)
{
    return static_cast<CInstance**>(MemoryManager_Alloc(sizeof(CInstance*) * size_t(count),
                                                        "Files/Code/VM_Exec", 8411, true));
}

// One target, already in self: a list with only its null end.
int32_t Single(WithIterator* with)
{
    with->list = NewList(1);
    with->cursor = 0;
    return 1;
}

void AddQueued(const PointerList& queue, int32_t objectIndex)
{
    for (int32_t i = 0; i < queue.count; ++i) {
        CInstance* inst = Queue_At(queue, i);
        if (inst->m_objectIndex == objectIndex && inst->IsLive()) WithList_Append(inst);
    }
}

} // namespace

void WithList_Clear()
{
    while (s_withList.head) Unlink(s_withList.head);
}

void WithList_Append(CInstance* inst)
{
    if (inst->m_withNode.list) Unlink(inst);
    LinkAtEnd(inst);
}

bool WithList_AppendCheck(CInstance* inst)
{
    if (inst->m_withNode.list) return true;
    LinkAtEnd(inst);
    return false;
}

int32_t WithList_Count()
{
    return s_withList.count;
}

void WithList_Drain(CInstance** out)
{
    int32_t i = 0;
    while (CInstance* inst = s_withList.head) {
        out[i++] = inst;
        Unlink(inst);
    }
}

void WithList_AddObjectInstances(int32_t objectIndex)
{
    CObjectType* object = ObjectType_Find(objectIndex);
    if (!object) return;
    for (auto* n = object->m_instancesRecursive.first; n; n = n->next)
        if (n->value && n->value->IsLive()) WithList_Append(n->value);
}

void WithList_AddChangedInstances(int32_t objectIndex)
{
    AddQueued(ObjectChangeQueue, objectIndex);
}

void WithList_AddActivatedInstances(int32_t objectIndex)
{
    AddQueued(ActivationQueue, objectIndex);
}

int32_t With_CollectObject(WithIterator* with, CInstance** self, CInstance** other, int32_t objectIndex)
{
    if (!ObjectType_Find(objectIndex)) return 0;
    WithList_Clear();
    WithList_AddObjectInstances(objectIndex);
    WithList_AddChangedInstances(objectIndex);
    WithList_AddActivatedInstances(objectIndex);
    const int32_t n = s_withList.count;
    if (n == 0) return 0;
    // [null, t1 .. tn-1] with tn as the first self.
    CInstance** list = NewList(n + 1);
    WithList_Drain(list + 1);
    *other = with->savedSelf;
    *self = list[n];
    list[n] = nullptr;
    with->list = list;
    with->cursor = n;
    return n;
}

int32_t With_Begin(WithIterator* with, CInstance** self, CInstance** other, int32_t target)
{
    with->savedSelf = *self;
    with->savedOther = *other;
    with->list = nullptr;
    with->cursor = 0;
    if (target == -1 || target == -6) {
        *other = with->savedSelf;
        return Single(with);
    }
    if (target == -2) {
        *self = with->savedOther;
        *other = with->savedSelf;
        return Single(with);
    }
    if (target == -3) {
        int32_t n = 0;
        if (Run_Room)
            for (CInstance* i = Run_Room->activeInstances.head; i; i = i->m_roomNext) n += i->IsLive();
        if (n == 0) return 0;
        CInstance** list = NewList(n + 1);
        int32_t k = 0;
        for (CInstance* i = Run_Room->activeInstances.head; i; i = i->m_roomNext)
            if (i->IsLive()) list[++k] = i;
        *self = list[n];
        list[n] = nullptr;
        *other = with->savedSelf;
        with->list = list;
        with->cursor = n;
        return n;
    }
    if (target == -4 || target == -5 || target == -7) return -1;
    if (target < -7) return 0;
    if (target <= 99999) return With_CollectObject(with, self, other, target);
    CInstance* inst = Instance_Find(target);
    if (!inst || !inst->IsLive()) return 0;
    *self = inst;
    *other = with->savedSelf;
    return Single(with);
}

bool With_Next(WithIterator* with, CInstance** self)
{
    if (!with->list || with->cursor <= 0) return false;
    CInstance* next = with->list[--with->cursor];
    if (!next) return false;
    *self = next;
    return true;
}

void With_End(WithIterator* with, CInstance** self, CInstance** other)
{
    MemoryManager_Free(with->list);
    with->list = nullptr;
    with->cursor = 0;
    *self = with->savedSelf;
    *other = with->savedOther;
}
