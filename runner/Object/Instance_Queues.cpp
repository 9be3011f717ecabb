/*
 * Applies the changes that instances gathered during an event phase, in a fixed order, so that a
 * re-sort queued by an object change is still handled in the same run. The depth queue works
 * together with m_reorderQueued on each instance: the flag blocks a second entry and must be reset
 * whenever the entry goes. The lists hold bare pointers, so a deleted instance has to be taken out
 * of them.
 */
#include "Object/Instance_Queues.h"

#include "Object/Instance.h"
#include "Room/GameRoom.h"

namespace {

void ClearReorderQueue()
{
    // Reset before the list is emptied; an instance whose flag stayed set could not be queued
    // again.
    for (int32_t i = 0; i < Queue_Depth().count; ++i) Queue_At(Queue_Depth(), i)->m_reorderQueued = 0;
    Queue_Depth().Clear();
}

} // namespace

void Queue_Reorder(CInstance* instance)
{
    if (instance->m_reorderQueued) return;
    Queue_Depth().Push(instance);
    instance->m_reorderQueued = 1;
}

void Queue_ForgetReorder(CInstance* instance)
{
    if (!instance->m_reorderQueued) return;
    Queue_Depth().RemoveAll(instance);
    instance->m_reorderQueued = 0;
}

void Run_ClearQueues()
{
    Queue_Activation().Clear();
    Queue_ObjectChange().Clear();
    ClearReorderQueue();
}

void Run_ApplyQueues()
{
    if (Queue_Activation().count > 0) {
        if (Room_Current()) Room_Current()->ApplyActivation();
        Queue_Activation().Clear();
    }
    if (Queue_ObjectChange().count > 0) Run_ProcessObjectChanges();
    if (Queue_Depth().count > 0) Run_ProcessDepthQueue();
}

void Run_ProcessObjectChanges()
{
    // Changes queued while applying are applied too.
    for (int32_t i = 0; i < Queue_ObjectChange().count; ++i) Queue_At(Queue_ObjectChange(), i)->ApplyObjectChange();
    Queue_ObjectChange().Clear();
}

void Run_ProcessDepthQueue()
{
    if (Room_Current()) {
        RoomInstanceList& list = Room_Current()->activeInstances;
        for (int32_t i = 0; i < Queue_Depth().count; ++i) {
            CInstance* inst = Queue_At(Queue_Depth(), i);
            // All are unlinked before one is inserted, so none is placed against another still
            // standing at its old position.
            if (!inst->m_deactivated) list.Unlink(inst);
        }
        // Each finds its place through the list's index of depths.
        for (int32_t i = 0; i < Queue_Depth().count; ++i) {
            CInstance* inst = Queue_At(Queue_Depth(), i);
            if (!inst->m_deactivated) list.InsertByDepth(inst);
        }
    }
    ClearReorderQueue();
}

void Queues_RemoveInstance(CInstance* instance)
{
    Queue_Activation().RemoveAll(instance);
    Queue_ObjectChange().RemoveAll(instance);
    Queue_ForgetReorder(instance);
}

void Queues_ForgetObject(CObjectType* object)
{
    for (int32_t i = 0; i < Queue_ObjectChange().count; ++i) {
        CInstance* inst = Queue_At(Queue_ObjectChange(), i);
        // The entry stays queued, so ApplyObjectChange can meet a null here.
        if (inst->m_previousObject == object) inst->m_previousObject = nullptr;
        if (inst->m_object == object) inst->m_object = nullptr;
    }
}
