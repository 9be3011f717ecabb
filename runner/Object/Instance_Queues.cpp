#include "Object/Instance_Queues.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Above this many queued instances the re-sort merges instead of inserting
// each one on its own.
constexpr int32_t kInsertEachUpTo = 16;

// Re-inserts the queued instances (already unlinked) as inserting each in
// queue order would: after every listed instance of a depth not above its
// own, and after those queued before it at the same depth. With the list in
// depth order that is a merge of the list with the queued instances sorted
// stably by depth, which costs the list's length once rather than once per
// instance. False, with nothing changed, when the list is out of order or a
// depth is not a number; inserting each one then decides.
bool MergeQueued(RoomInstanceList& list, std::vector<CInstance*>& queued)
{
    for (CInstance* inst : queued)
        if (std::isnan(inst->m_depth)) return false;
    std::vector<CInstance*> listed;
    listed.reserve(size_t(list.count > 0 ? list.count : 0));
    for (CInstance* i = list.head; i; i = i->m_roomNext) {
        if (std::isnan(i->m_sortDepth) || (!listed.empty() && listed.back()->m_sortDepth > i->m_sortDepth))
            return false;
        listed.push_back(i);
    }
    std::stable_sort(queued.begin(), queued.end(),
                     [](const CInstance* a, const CInstance* b) { return a->m_depth < b->m_depth; });
    for (CInstance* inst : queued) list.Append(inst);  // links and counts each one
    // Relinks the whole list in merged order.
    CInstance* previous = nullptr;
    auto link = [&](CInstance* inst) {
        inst->m_roomPrev = previous;
        if (previous) previous->m_roomNext = inst;
        else list.head = inst;
        previous = inst;
    };
    size_t a = 0, b = 0;
    while (a < listed.size() || b < queued.size()) {
        if (b == queued.size() || (a < listed.size() && listed[a]->m_sortDepth <= queued[b]->m_depth)) {
            link(listed[a++]);
        } else {
            queued[b]->m_sortDepth = queued[b]->m_depth;
            link(queued[b++]);
        }
    }
    if (previous) previous->m_roomNext = nullptr;
    list.tail = previous;
    return true;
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
        std::vector<CInstance*> queued;
        for (int32_t i = 0; i < ReorderQueue.count; ++i) {
            CInstance* inst = Queue_At(ReorderQueue, i);
            // (An instance listed twice, past the queue's functions, once;
            // the mark goes with the queue.)
            if (inst->m_deactivated || inst->m_reorderQueued == 2) continue;
            inst->m_reorderQueued = 2;
            list.Unlink(inst);
            queued.push_back(inst);
        }
        if (int32_t(queued.size()) <= kInsertEachUpTo || !MergeQueued(list, queued))
            for (CInstance* inst : queued) list.InsertByDepth(inst);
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
