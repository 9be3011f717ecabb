/*
 * Collects instances in one shared doubly linked list whose links sit inside the instances, so
 * adding allocates nothing. A node's list pointer marks membership and decides whether an append
 * must unlink first. The Add functions fill the list from an object's instances or a queue, and
 * WithList_Drain copies it out and empties it.
 */
#include "Object/WithList.h"

#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"

namespace {

struct WithListHead {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
};
WithListHead s_withList;

// The instance must be listed. Resetting its node clears the membership mark.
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

// The instance must not be listed, or its old neighbours would keep stale links.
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

void AddQueued(const PointerList& queue, int32_t objectIndex)
{
    for (int32_t i = 0; i < queue.count; ++i) {
        CInstance* inst = Queue_At(queue, i);
        // Only the exact object index matches here; descendants are not included.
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
    // Unlink advances the head, which ends the loop.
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
    // An instance already listed moves to the end.
    for (auto* n = object->m_instancesRecursive.first; n; n = n->next)
        if (n->value && n->value->IsLive()) WithList_Append(n->value);
}

void WithList_AddChangedInstances(int32_t objectIndex)
{
    AddQueued(Queue_ObjectChange(), objectIndex);
}

void WithList_AddActivatedInstances(int32_t objectIndex)
{
    AddQueued(Queue_Activation(), objectIndex);
}
