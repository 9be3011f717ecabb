/*
 * Keeps instance boxes in an R-tree and queues the instances whose boxes or collisions need
 * another look. Marking puts an instance on one or both lists of s_tree; RTree_RefreshBounds
 * empties the bounds list, while the collision phase empties the check list through
 * RTree_CheckListFirst and RTree_UnlinkCheck. A changed box reaches the tree through
 * RTree_UpdateInstance, which needs the old box to find the entry. With the tree option off,
 * marking, registering and updating do nothing.
 */
#include "Object/Collision_Tree.h"

#include <algorithm>

#include "Object/Instance.h"
#include "Object/ObjectType.h"
#include "Option/GameOptions.h"
#include "Room/GameRoom.h"

namespace {

// A list through one of the instances' two collision links; pushing at the
// front, each link naming the list that holds it.
struct LinkList {
    CollisionLink CInstance::*link;
    CInstance* head = nullptr;

    void Unlink(CInstance* inst)
    {
        CollisionLink& l = inst->*link;
        // An instance that isn't on this list is left alone, so unlinking twice does no harm.
        if (l.list != this) return;
        if (l.prev) (l.prev->*link).next = l.next;
        else head = l.next;
        if (l.next) (l.next->*link).prev = l.prev;
        // Resetting the link clears its list pointer, which is what marks the instance as being on
        // no list.
        l = CollisionLink{};
    }
    void PushFront(CInstance* inst)
    {
        // Taking it out first keeps an instance on the list at most once; marking it again only
        // moves it to the front.
        Unlink(inst);
        CollisionLink& l = inst->*link;
        l.next = head;
        l.prev = nullptr;
        l.list = this;
        if (head) (head->*link).prev = inst;
        head = inst;
    }
    void Clear()
    {
        while (head) Unlink(head);
    }
};

// The collision tree's state: the tree (null until the first instance is
// registered or after it is dropped) and its two lists.
struct CollisionTree_State {
    RTree* tree = nullptr;
    LinkList checkList{&CInstance::m_checkLink};
    LinkList boundsList{&CInstance::m_boundsLink};
};

CollisionTree_State s_tree;

bool TakesPart(const CInstance* inst)
{
    return inst->m_object && (inst->m_object->m_flags & OBJECT_COLLISIONS);
}

void EnsureTree()
{
    if (!s_tree.tree) s_tree.tree = new RTree(1024);
}

// Removes the entry under rect, else anywhere under the root's cover.
void RemoveEntry(CInstance* inst, const RTreeRect& rect)
{
    if (s_tree.tree->Remove(rect, inst)) s_tree.tree->Remove(s_tree.tree->RootCover(), inst);
}

} // namespace

bool Collision_TreeEnabled()
{
    return Options_Get().Flag(Option_CollisionTree);
}

bool Collision_RoundsBounds()
{
    return !Collision_TreeEnabled() || Options_Get().Flag(Option_BoundingBox);
}

RTreeRect RTree_InstanceRect(const CInstance* i)
{
    // Edges can come in reversed: left 20 and right 4 become a key from 4 to 20.
    return {std::min(i->m_bboxLeft, i->m_bboxRight), std::min(i->m_bboxTop, i->m_bboxBottom),
            std::max(i->m_bboxLeft, i->m_bboxRight), std::max(i->m_bboxTop, i->m_bboxBottom)};
}

void RTree_MarkInstanceDirty(CInstance* inst)
{
    if (!Collision_TreeEnabled()) return;
    s_tree.boundsList.PushFront(inst);
    s_tree.checkList.PushFront(inst);
}

void RTree_MarkForCollisionCheck(CInstance* inst)
{
    if (!Collision_TreeEnabled()) return;
    s_tree.checkList.PushFront(inst);
}

void RTree_RegisterInstance(CInstance* inst)
{
    if (!Collision_TreeEnabled()) return;
    EnsureTree();
    inst->ComputeBoundingBox(true);
    // A new instance goes on the check list at once, so the next collision phase searches with it
    // even if it never moves.
    RTree_MarkForCollisionCheck(inst);
}

void RTree_UpdateInstance(CInstance* inst, const RTreeRect& oldBox)
{
    if (!Collision_TreeEnabled() || inst->m_destroyed || inst->m_deactivated || !TakesPart(inst)) return;
    EnsureTree();
    // The old entry goes before the new one is inserted, so an instance doesn't end up in the tree
    // twice.
    RemoveEntry(inst, oldBox);
    s_tree.tree->Insert(RTree_InstanceRect(inst), inst);
}

void RTree_RemoveInstance(CInstance* inst)
{
    // A tree that exists is cleaned whatever the option says now, so it
    // never keeps a deleted instance.
    if (s_tree.tree) RemoveEntry(inst, RTree_InstanceRect(inst));
    // The lists hold plain pointers to instances, so both are cleared of this one even when there
    // is no tree.
    s_tree.checkList.Unlink(inst);
    s_tree.boundsList.Unlink(inst);
}

void RTree_RefreshBounds()
{
    // The head is unlinked before its box is computed, and the loop reads the head anew until the
    // list is empty. Destroyed and deactivated instances leave the list without a recompute.
    while (CInstance* inst = s_tree.boundsList.head) {
        s_tree.boundsList.Unlink(inst);
        if (!inst->m_destroyed && !inst->m_deactivated) inst->ComputeBoundingBox(true);
    }
}

void RTree_Rebuild()
{
    delete s_tree.tree;
    s_tree.tree = new RTree(1024);
    // Without a current room the new tree simply stays empty.
    if (!Room_Current()) return;
    for (CInstance* inst = Room_Current()->activeInstances.head; inst; inst = inst->m_roomNext) {
        if (inst->m_destroyed || inst->m_deactivated || !TakesPart(inst)) continue;
        // A box marked dirty is out of date and can't serve as a key, so it is computed first; a
        // clean one is inserted as it is.
        if (inst->m_bboxDirty) inst->ComputeBoundingBox(true);
        else s_tree.tree->Insert(RTree_InstanceRect(inst), inst);
    }
}

void RTree_DeleteTree()
{
    delete s_tree.tree;
    // The null pointer makes the next EnsureTree build a new tree.
    s_tree.tree = nullptr;
}

void RTree_Free()
{
    delete s_tree.tree;
    s_tree.tree = nullptr;
    s_tree.checkList.Clear();
    s_tree.boundsList.Clear();
}

int32_t RTree_RootLevel()
{
    return s_tree.tree ? s_tree.tree->RootLevel() : -1;
}

RTree* RTree_InstanceTree()
{
    return s_tree.tree;
}

CInstance* RTree_CheckListFirst()
{
    return s_tree.checkList.head;
}

void RTree_UnlinkCheck(CInstance* inst)
{
    s_tree.checkList.Unlink(inst);
}
