#include "Room/RoomInstanceList.h"

#include "Object/Instance.h"

namespace {

uint64_t s_lastStamp = 0;

uint64_t NextStamp()
{
    return ++s_lastStamp;
}

} // namespace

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
    stamp = NextStamp();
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
    stamp = NextStamp();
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
    stamp = NextStamp();
}

const std::vector<CInstance*>& RoomInstanceList::Members()
{
    if (m_membersStamp != stamp) {
        m_members.clear();
        m_members.reserve(size_t(count > 0 ? count : 0));
        for (CInstance* i = head; i; i = i->m_roomNext) m_members.push_back(i);
        m_membersStamp = stamp;
    }
    return m_members;
}

void RoomInstanceList::Remove(CInstance* inst, int32_t mode)
{
    Unlink(inst);
    if (mode == ROOMLIST_REMOVE_DELETE) delete inst;
    else if (mode == ROOMLIST_REMOVE_FREE) ZuObjectBase::operator delete(inst);
}
