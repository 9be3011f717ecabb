// The instance queues: activation changes, object changes and depth
// re-sorts wait here until the end of the event phase that made them.
#pragma once
#include "Object/Object_State.h"
#include "Platform/PointerList.h"

class CInstance;
class CObjectType;


inline PointerList& Queue_Activation()
{
    return g_Object.queues.activation;
}
inline PointerList& Queue_ObjectChange()
{
    return g_Object.queues.objectChange;
}
inline PointerList& Queue_Depth()
{
    return g_Object.queues.reorder;
}

inline CInstance* Queue_At(const PointerList& queue, int32_t i)
{
    return static_cast<CInstance*>(queue.items[i]);
}

// Empties the three queues.
void Run_ClearQueues();
// After an event phase: activation changes, then object changes, then
// depth re-sorts.
void Run_ApplyQueues();
void Run_ProcessObjectChanges();
void Run_ProcessDepthQueue();
// Queues the instance for a depth re-sort, once.
void Queue_Reorder(CInstance* instance);
// Takes the instance out of the depth re-sort queue.
void Queue_ForgetReorder(CInstance* instance);
// Takes a deleted instance out of every queue.
void Queues_RemoveInstance(CInstance* instance);
// Queued object changes let go of a definition about to be deleted.
void Queues_ForgetObject(CObjectType* object);
