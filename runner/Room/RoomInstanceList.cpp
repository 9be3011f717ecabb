/*
 * Links instances into a list that is either appended to or kept by depth, and stamps each change.
 * An instance sits in one list at a time: both ways of adding first unlink it from the list it
 * names in m_roomList. Insertion by depth builds its index on demand, and Unlink keeps that index
 * from pointing at departed instances. Members rebuilds its array only when the stamp has moved.
 */
#include "Room/RoomInstanceList.h"

#include <cmath>

#include "Object/Instance.h"
#include "Room/Room_State.h"

namespace {

uint64_t NextStamp()
{
    return ++g_Room.lastListStamp;
}

} // namespace

void RoomInstanceList::IndexDepths()
{
    m_lastOfDepth.clear();
    m_depthsIndexed = false;
    for (CInstance* i = head; i; i = i->m_roomNext) {
        // Either failure sets the out-of-order flag, so later insertions walk the list without
        // retrying the index each time.
        if (std::isnan(i->m_sortDepth) || (i->m_roomPrev && i->m_roomPrev->m_sortDepth > i->m_sortDepth)) {
            m_lastOfDepth.clear();
            m_depthsOutOfOrder = true;
            return;
        }
        // Later members overwrite earlier ones, leaving the last of each depth.
        m_lastOfDepth[i->m_sortDepth] = i;
    }
    m_depthsIndexed = true;
}

void RoomInstanceList::InsertByDepth(CInstance* inst)
{
    if (inst->m_roomList) inst->m_roomList->Unlink(inst);
    const float depth = inst->m_depth;
    if (!m_depthsIndexed && !m_depthsOutOfOrder) IndexDepths();
    CInstance* after = tail;
    if (m_depthsIndexed && !std::isnan(depth)) {
        // After the last member of the greatest depth not above this one.
        if (!tail || tail->m_sortDepth > depth) {
            // With depths 0, 0, 10, inserting 5 finds 10 and steps back to the second 0; inserting
            // -5 finds the first key and goes to the front.
            auto above = m_lastOfDepth.upper_bound(depth);
            after = above == m_lastOfDepth.begin() ? nullptr : std::prev(above)->second;
        }
        m_lastOfDepth[depth] = inst;
    } else {
        // A list out of depth order is walked as it lies. A depth that is
        // not a number stops the walk at once, and leaves the list out of
        // order from then on.
        while (after && after->m_sortDepth > depth) after = after->m_roomPrev;
        if (std::isnan(depth)) {
            m_depthsIndexed = false;
            m_depthsOutOfOrder = true;
            m_lastOfDepth.clear();
        }
    }
    inst->m_roomPrev = after;
    inst->m_roomNext = after ? after->m_roomNext : head;
    if (inst->m_roomNext) inst->m_roomNext->m_roomPrev = inst;
    else tail = inst;
    if (after) after->m_roomNext = inst;
    else head = inst;
    // Unlink looks up the index by this copy, so a later change to m_depth alone does not upset
    // it.
    inst->m_sortDepth = inst->m_depth;
    inst->m_roomList = this;
    ++count;
    stamp = NextStamp();
}

void RoomInstanceList::Append(CInstance* inst)
{
    if (inst->m_roomList) inst->m_roomList->Unlink(inst);
    // The list need not stay in depth order.
    m_depthsIndexed = false;
    // With both flags down, the next InsertByDepth checks the order afresh; m_sortDepth is not set
    // here.
    m_depthsOutOfOrder = false;
    m_lastOfDepth.clear();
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
    if (m_depthsIndexed) {
        auto last = m_lastOfDepth.find(inst->m_sortDepth);
        if (last != m_lastOfDepth.end() && last->second == inst) {
            CInstance* before = inst->m_roomPrev;
            // Equal depths are adjacent in an indexed list, so the predecessor either inherits the
            // entry or the depth is gone.
            if (before && before->m_sortDepth == inst->m_sortDepth) last->second = before;
            else m_lastOfDepth.erase(last);
        }
    }
    // Without it the list may be in order again.
    if (std::isnan(inst->m_sortDepth)) m_depthsOutOfOrder = false;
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
    // A reference obtained earlier keeps showing the old members until this runs again after a
    // change.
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
    // Unlinking comes first because it reads the instance's links. The instance is then released
    // even if it was not in this list; other modes only unlink.
    Unlink(inst);
    if (mode == ROOMLIST_REMOVE_DELETE) delete inst;
    else if (mode == ROOMLIST_REMOVE_FREE) ZuObjectBase::operator delete(inst);
}
