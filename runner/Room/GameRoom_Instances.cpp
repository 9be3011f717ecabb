/*
 * Moves instances in and out of a room, whose instances sit in two linked lists, active and
 * deactivated. A new instance joins a list, the id map, the collision tree and, in the newer
 * format, a layer; deletion takes it off its layer, out of the id map and out of its list before
 * freeing it. Activation and destruction are marked by flags on the instance, and ApplyActivation
 * and PurgeDestroyedInstances later act on those flags. Walks that may unlink an instance read its
 * m_roomNext first.
 */
#include "Archive/GameHeader.h"
#include "Object/Collision_Tree.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"

namespace {

CInstance* TieToRoom(CGameRoom* room, CInstance* inst)
{
    inst->CreatePhysicsBody();
    room->activeInstances.InsertByDepth(inst);
    Instance_AddToIdMap(inst);
    if (Archive_NewerFormat()) Layer_PlaceInstance(room, inst);
    RTree_RegisterInstance(inst);
    return inst;
}

// Off its layer, out of the id map, out of its list, deleted.
void Dispose(CGameRoom* room, CInstance* inst)
{
    // The layer's element holds a raw pointer to the instance, so it has to go before the delete.
    Layer_RemoveInstance(room, inst);
    Instance_RemoveFromIdMap(inst);
    // m_roomList names the list that holds the instance, so one function serves both teardown
    // loops.
    if (inst->m_roomList) inst->m_roomList->Unlink(inst);
    delete inst;
}

} // namespace

CInstance* CGameRoom::CreateInstance(float x, float y, int objectIndex)
{
    return TieToRoom(this, new CInstance(x, y, Object_NextInstanceId(), objectIndex, true));
}

CInstance* CGameRoom::CreateInstanceAtDepth(float x, float y, int depth, int objectIndex)
{
    auto* inst = new CInstance(x, y, Object_NextInstanceId(), objectIndex, true);
    // Set before TieToRoom, which uses the depth to choose both the place in the active list and
    // the layer.
    inst->m_depth = float(depth);
    return TieToRoom(this, inst);
}

CInstance* CGameRoom::CreateInstanceOnLayer(float x, float y, CRoomLayer* layer, int objectIndex)
{
    if (!layer) return nullptr;
    auto* inst = new CInstance(x, y, Object_NextInstanceId(), objectIndex, true);
    inst->CreatePhysicsBody();
    // Comes before InsertByDepth because it overwrites m_depth with the layer's depth, and the
    // list must be sorted by that value.
    Layer_AddInstance(this, layer, inst);
    activeInstances.InsertByDepth(inst);
    Instance_AddToIdMap(inst);
    RTree_RegisterInstance(inst);
    return inst;
}

void CGameRoom::DeleteInstance(CInstance* inst)
{
    Layer_RemoveInstance(this, inst);
    Instance_RemoveFromIdMap(inst);
    if (inst->m_deactivated) deactivatedInstances.Unlink(inst);
    else activeInstances.Unlink(inst);
    delete inst;
}

void CGameRoom::PurgeDestroyedInstances()
{
    // Many destructions at once: one rebuild beats removing each entry.
    const bool rebuild = Collision_TreeEnabled() && Instance_DestroyedCount() > 250;
    // 250 destroyed instances are still removed one by one; the 251st switches to the rebuild.
    if (rebuild) {
        RTree_DeleteTree();
    }
    for (CInstance* inst = activeInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        if (inst->m_destroyed) {
            Queue_ForgetReorder(inst);
            DeleteInstance(inst);
        }
        inst = next;
    }
    Instance_ResetDestroyedCount();
    if (rebuild && Room_Current() == this) RTree_Rebuild();
}

void CGameRoom::ApplyActivation()
{
    // An instance moved by this loop has its flag clear, so the second loop passes over it.
    for (CInstance* inst = deactivatedInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        if (!inst->m_deactivated) {
            deactivatedInstances.Unlink(inst);
            activeInstances.InsertByDepth(inst);
            // The object's own instance list holds active instances only, so each move between the
            // lists adds or removes the entry.
            if (inst->m_object) inst->m_object->AddInstance(inst);
        }
        inst = next;
    }
    for (CInstance* inst = activeInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        if (inst->m_deactivated) {
            activeInstances.Unlink(inst);
            deactivatedInstances.Append(inst);
            if (inst->m_object) inst->m_object->RemoveInstance(inst);
        }
        inst = next;
    }
}

void CGameRoom::CleanUpPersistentInstances()
{
    for (CInstance* inst = activeInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        // Only the event runs here; no instance is taken from the room.
        if (inst->m_persistent) Event_PerformSelf(inst, inst, 12, 0);
        inst = next;
    }
}

void CGameRoom::DestroyActiveInstances()
{
    // Ends because Dispose unlinks the head each round.
    while (CInstance* inst = activeInstances.head) {
        Queue_ForgetReorder(inst);
        Queue_ObjectChange().RemoveAll(inst);
        Queue_Activation().RemoveAll(inst);
        Dispose(this, inst);
    }
    activeInstances = RoomInstanceList{};
}

void CGameRoom::DestroyDeactivatedInstances()
{
    while (CInstance* inst = deactivatedInstances.head) Dispose(this, inst);
    deactivatedInstances = RoomInstanceList{};
}
