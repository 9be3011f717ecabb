#include "Room/RoomInstanceList.h"

#include "Object/Instance.h"

void RoomInstanceList::InsertByDepth(CInstance* inst)
{
    if (inst->m_roomList) inst->m_roomList->Unlink(inst);
    CInstance* after = tail;
    while (after && after->m_sortDepth > inst->m_depth) after = after->m_roomPrev;
    inst->m_roomPrev = after;
    inst->m_roomNext = after ? after->m_roomNext : head;
    if (inst->m_roomNext) inst->m_roomNext->m_roomPrev = inst;
    else tail = inst;
    if (after) after->m_roomNext = inst;
    else head = inst;
    inst->m_sortDepth = inst->m_depth;
    inst->m_roomList = this;
    ++count;
}

void RoomInstanceList::Append(CInstance* inst)
{
    if (inst->m_roomList) inst->m_roomList->Unlink(inst);
    inst->m_roomNext = nullptr;
    inst->m_roomPrev = tail;
    if (tail) tail->m_roomNext = inst;
    else head = inst;
    tail = inst;
    inst->m_roomList = this;
    ++count;
}

bool RoomInstanceList::Contains(const CInstance* inst) const
{
    return inst->m_roomList == this;
}

void RoomInstanceList::Unlink(CInstance* inst)
{
    if (!Contains(inst)) return;
    if (inst->m_roomPrev) inst->m_roomPrev->m_roomNext = inst->m_roomNext;
    else head = inst->m_roomNext;
    if (inst->m_roomNext) inst->m_roomNext->m_roomPrev = inst->m_roomPrev;
    else tail = inst->m_roomPrev;
    inst->m_roomNext = inst->m_roomPrev = nullptr;
    inst->m_roomList = nullptr;
    --count;
}

void RoomInstanceList::Remove(CInstance* inst, int32_t mode)
{
    Unlink(inst);
    if (mode == ROOMLIST_REMOVE_DELETE) delete inst;
    else if (mode == ROOMLIST_REMOVE_FREE) ZuObjectBase::operator delete(inst);
}
