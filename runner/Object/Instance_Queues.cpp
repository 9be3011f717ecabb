#include "Object/Instance_Queues.h"

#include "Object/Instance.h"
#include "Room/GameRoom.h"

PointerList ActivationQueue;
PointerList ObjectChangeQueue;
PointerList ReorderQueue;

void Run_ClearQueues()
{
    ActivationQueue.Clear();
    ObjectChangeQueue.Clear();
    ReorderQueue.Clear();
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
        for (int32_t i = 0; i < ReorderQueue.count; ++i) {
            CInstance* inst = Queue_At(ReorderQueue, i);
            if (!inst->m_deactivated) list.InsertByDepth(inst);
        }
    }
    ReorderQueue.Clear();
}

void Queues_RemoveInstance(CInstance* instance)
{
    ActivationQueue.RemoveAll(instance);
    ObjectChangeQueue.RemoveAll(instance);
    ReorderQueue.RemoveAll(instance);
}

void Queues_ForgetObject(CObjectType* object)
{
    for (int32_t i = 0; i < ObjectChangeQueue.count; ++i) {
        CInstance* inst = Queue_At(ObjectChangeQueue, i);
        if (inst->m_previousObject == object) inst->m_previousObject = nullptr;
        if (inst->m_object == object) inst->m_object = nullptr;
    }
}
