#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Room/GameRoom.h"
#include "Run/Run_Queues.h"

namespace {

CInstance* TieToRoom(CGameRoom* room, CInstance* inst)
{
    inst->CreatePhysicsBody();
    room->activeInstances.InsertByDepth(inst);
    Instance_AddToIdMap(inst);
    return inst;
}

} // namespace

CInstance* CGameRoom::CreateInstance(float x, float y, int objectIndex)
{
    return TieToRoom(this, new CInstance(x, y, ++g_LastInstanceId, objectIndex, true));
}

CInstance* CGameRoom::CreateInstanceAtDepth(float x, float y, int depth, int objectIndex)
{
    auto* inst = new CInstance(x, y, ++g_LastInstanceId, objectIndex, true);
    inst->m_depth = float(depth);
    return TieToRoom(this, inst);
}

void CGameRoom::DeleteInstance(CInstance* inst)
{
    Instance_RemoveFromIdMap(inst);
    if (inst->m_deactivated) deactivatedInstances.Unlink(inst);
    else activeInstances.Unlink(inst);
    delete inst;
}

void CGameRoom::PurgeDestroyedInstances()
{
    for (CInstance* inst = activeInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        if (inst->m_destroyed) {
            ReorderQueue.RemoveAll(inst);
            DeleteInstance(inst);
        }
        inst = next;
    }
    g_DestroyedCount = 0;
}

void CGameRoom::ApplyActivation()
{
    for (CInstance* inst = deactivatedInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        if (!inst->m_deactivated) {
            deactivatedInstances.Unlink(inst);
            activeInstances.InsertByDepth(inst);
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
