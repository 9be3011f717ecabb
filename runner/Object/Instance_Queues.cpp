#include "Object/Instance_Queues.h"

#include "Object/Instance.h"
#include "Room/GameRoom.h"

InstanceQueues_State g_InstanceQueues;

namespace {

void ClearReorderQueue()
{
    for (int32_t i = 0; i < g_InstanceQueues.reorder.count; ++i) Queue_At(g_InstanceQueues.reorder, i)->m_reorderQueued = 0;
    g_InstanceQueues.reorder.Clear();
}

} // namespace

void Queue_Reorder(CInstance* instance)
{
    if (instance->m_reorderQueued) return;
    g_InstanceQueues.reorder.Push(instance);
    instance->m_reorderQueued = 1;
}

void Queue_ForgetReorder(CInstance* instance)
{
    if (!instance->m_reorderQueued) return;
    g_InstanceQueues.reorder.RemoveAll(instance);
    instance->m_reorderQueued = 0;
}

void Run_ClearQueues()
{
    g_InstanceQueues.activation.Clear();
    g_InstanceQueues.objectChange.Clear();
    ClearReorderQueue();
}

void Run_ApplyQueues()
{
    if (g_InstanceQueues.activation.count > 0) {
        if (Room_Current()) Room_Current()->ApplyActivation();
        g_InstanceQueues.activation.Clear();
    }
    if (g_InstanceQueues.objectChange.count > 0) Run_ProcessObjectChanges();
    if (g_InstanceQueues.reorder.count > 0) Run_ProcessDepthQueue();
}

void Run_ProcessObjectChanges()
{
    // Changes queued while applying are applied too.
    for (int32_t i = 0; i < g_InstanceQueues.objectChange.count; ++i) Queue_At(g_InstanceQueues.objectChange, i)->ApplyObjectChange();
    g_InstanceQueues.objectChange.Clear();
}

void Run_ProcessDepthQueue()
{
    if (Room_Current()) {
        RoomInstanceList& list = Room_Current()->activeInstances;
        for (int32_t i = 0; i < g_InstanceQueues.reorder.count; ++i) {
            CInstance* inst = Queue_At(g_InstanceQueues.reorder, i);
            if (!inst->m_deactivated) list.Unlink(inst);
        }
        // Each finds its place through the list's index of depths.
        for (int32_t i = 0; i < g_InstanceQueues.reorder.count; ++i) {
            CInstance* inst = Queue_At(g_InstanceQueues.reorder, i);
            if (!inst->m_deactivated) list.InsertByDepth(inst);
        }
    }
    ClearReorderQueue();
}

void Queues_RemoveInstance(CInstance* instance)
{
    g_InstanceQueues.activation.RemoveAll(instance);
    g_InstanceQueues.objectChange.RemoveAll(instance);
    Queue_ForgetReorder(instance);
}

void Queues_ForgetObject(CObjectType* object)
{
    for (int32_t i = 0; i < g_InstanceQueues.objectChange.count; ++i) {
        CInstance* inst = Queue_At(g_InstanceQueues.objectChange, i);
        if (inst->m_previousObject == object) inst->m_previousObject = nullptr;
        if (inst->m_object == object) inst->m_object = nullptr;
    }
}
