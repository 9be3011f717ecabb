#include "Object/Instance_Queues.h"

#include "Object/Instance.h"
#include "Room/GameRoom.h"

PointerList ActivationQueue;
PointerList ObjectChangeQueue;
PointerList ReorderQueue;

namespace {

void ClearReorderQueue()
{
    for (int32_t i = 0; i < ReorderQueue.count; ++i) Queue_At(ReorderQueue, i)->m_reorderQueued = 0;
    ReorderQueue.Clear();
}

} // namespace

void Queue_Reorder(CInstance* instance)
{
    if (instance->m_reorderQueued) return;
    ReorderQueue.Push(instance);
    instance->m_reorderQueued = 1;
}

void Queue_ForgetReorder(CInstance* instance)
{
    if (!instance->m_reorderQueued) return;
    ReorderQueue.RemoveAll(instance);
    instance->m_reorderQueued = 0;
}

void Run_ClearQueues()
{
    ActivationQueue.Clear();
    ObjectChangeQueue.Clear();
    ClearReorderQueue();
}

void Run_ApplyQueues()
{
    if (ActivationQueue.count > 0) {
        if (Run_Room) Run_Room->ApplyActivation();
        ActivationQueue.Clear();
    }
    if (ObjectChangeQueue.count > 0) Run_ProcessObjectChanges();
    if (ReorderQueue.count > 0) Run_ProcessDepthQueue();
}

void Run_ProcessObjectChanges()
{
    // Changes queued while applying are applied too.
    for (int32_t i = 0; i < ObjectChangeQueue.count; ++i) Queue_At(ObjectChangeQueue, i)->ApplyObjectChange();
    ObjectChangeQueue.Clear();
}

void Run_ProcessDepthQueue()
{
    if (Run_Room) {
        RoomInstanceList& list = Run_Room->activeInstances;
        for (int32_t i = 0; i < ReorderQueue.count; ++i) {
            CInstance* inst = Queue_At(ReorderQueue, i);
            if (!inst->m_deactivated) list.Unlink(inst);
        }
        // Each finds its place through the list's index of depths.
        for (int32_t i = 0; i < ReorderQueue.count; ++i) {
            CInstance* inst = Queue_At(ReorderQueue, i);
            if (!inst->m_deactivated) list.InsertByDepth(inst);
        }
    }
    ClearReorderQueue();
}

void Queues_RemoveInstance(CInstance* instance)
{
    ActivationQueue.RemoveAll(instance);
    ObjectChangeQueue.RemoveAll(instance);
    Queue_ForgetReorder(instance);
}

void Queues_ForgetObject(CObjectType* object)
{
    for (int32_t i = 0; i < ObjectChangeQueue.count; ++i) {
        CInstance* inst = Queue_At(ObjectChangeQueue, i);
        if (inst->m_previousObject == object) inst->m_previousObject = nullptr;
        if (inst->m_object == object) inst->m_object = nullptr;
    }
}
