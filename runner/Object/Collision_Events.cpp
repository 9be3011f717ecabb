/*
 * Finds the instances that touch and runs event 4 on both sides. With the tree option on,
 * Collision_FindTreePairs drains the collision-check list into s_check.pairs and
 * Collision_RunEvents then answers those pairs; finding ends before the first handler runs. With
 * it off, the object pairs from Object_Lists are walked instance by instance. Both ways end in
 * Collision_PairResponse, which makes the exact test, since the tree compares only boxes.
 */
#include "Object/Collision_Events.h"

#include "Object/Collision_Tree.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Platform/MemoryManager.h"

namespace {

// In the tree phase a is the instance that searched and b the one it found; Collision_RunEvents
// relies on this when it marks b.
struct InstancePair {
    CInstance* a;
    CInstance* b;
};

// The pairs found this phase; the storage is kept from phase to phase.
struct PairList {
    InstancePair* items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    void Push(CInstance* a, CInstance* b)
    {
        // Storage grows 32, 64, 128 and so on; resetting count to 0 keeps it for the next phase.
        if (count == capacity) {
            const int32_t grown = capacity < 32 ? 32 : capacity * 2;
            auto* fresh = static_cast<InstancePair*>(MM_Alloc(sizeof(InstancePair) * size_t(grown), false));
            for (int32_t i = 0; i < count; ++i) fresh[i] = items[i];
            MemoryManager_Free(items);
            items = fresh;
            capacity = grown;
        }
        items[count++] = {a, b};
    }
};

// The pairs found by the last collision check, and the check's stamp: an
// instance that took part in a check carries its stamp, so no pair is
// found twice.
struct CollisionCheck_State {
    PairList pairs;
    int32_t stamp = 0;
};
CollisionCheck_State s_check;

// Looks up event type 4 with the other's object index as subtype, inherited handlers included. An
// instance without an object handles nothing.
bool HandlesCollisionWith(const CInstance* self, const CInstance* other)
{
    return self->m_object && self->m_object->GetEventInherited(4, other->m_objectIndex);
}

struct SearchContext {
    CInstance* self;
};

bool CollectPartner(CInstance* found, void* context)
{
    CInstance* self = static_cast<SearchContext*>(context)->self;
    // A partner already stamped has made its own search in this pass and recorded the pair then. A
    // handler on one side is enough, as the response performs the event in both directions.
    if (found != self && found->m_collisionStamp != s_check.stamp &&
        (HandlesCollisionWith(self, found) || HandlesCollisionWith(found, self)))
        s_check.pairs.Push(self, found);
    return true;
}

// The path position goes back with the coordinates, so that a later StepPath starts from the
// matching place.
void MoveBack(CInstance* inst)
{
    inst->SetPosition(inst->m_xprevious, inst->m_yprevious);
    inst->m_pathPosition = inst->m_pathPositionPrevious;
}

} // namespace

void Collision_PairResponse(CInstance* s, CInstance* t)
{
    // Earlier handlers of the same phase may have moved or deactivated either instance since the
    // pair was found, so both conditions are tested here again.
    if (!s->CollideInstance(t, true) || s->m_deactivated || t->m_deactivated) return;
    if (s->m_solid || t->m_solid) {
        MoveBack(s);
        MoveBack(t);
    }
    Event_PerformSelf(s, t, 4, t->m_objectIndex);
    Event_PerformSelf(t, s, 4, s->m_objectIndex);
    // Solidity is read afresh because the handlers may have changed it. Without a path, an
    // instance at x 10 with previous x 6 and hspeed 4 went back to 6, now steps to 10 again, and
    // returns to 6 if the two still collide.
    if (s->m_solid || t->m_solid) {
        s->StepPath();
        t->StepPath();
        s->SetPosition(s->m_x + s->m_hspeed, s->m_y + s->m_vspeed);
        t->SetPosition(t->m_x + t->m_hspeed, t->m_y + t->m_vspeed);
        if (s->CollideInstance(t, true)) {
            MoveBack(s);
            MoveBack(t);
        }
    }
}

int32_t Collision_FindTreePairs()
{
    s_check.pairs.count = 0;
    // Without a tree the check list is still emptied, and the pair count stays 0.
    if (!RTree_InstanceTree()) {
        while (CInstance* inst = RTree_CheckListFirst()) RTree_UnlinkCheck(inst);
        return 0;
    }
    // The boxes must be current before the first search, which uses them both as search area and
    // as tree keys.
    RTree_RefreshBounds();
    // Searches leave the tree as it is: one read for the whole pass.
    RTree* const tree = RTree_InstanceTree();
    // Animated precise instances are searched again next phase.
    static CInstance** s_again = nullptr;
    static int32_t s_againCapacity = 0;
    int32_t againCount = 0;
    while (CInstance* inst = RTree_CheckListFirst()) {
        RTree_UnlinkCheck(inst);
        if (inst->m_destroyed || inst->m_deactivated) continue;
        // Objects with collisions off are not in the tree and meet nothing.
        if (inst->m_object && (inst->m_object->m_flags & OBJECT_COLLISIONS)) {
            SearchContext context{inst};
            tree->Search(RTree_InstanceRect(inst), &CollectPartner, &context);
        }
        // The mask of such an instance can change with its frame even when the instance stands
        // still, so no move would mark it.
        const CSprite* mask = inst->GetMaskSprite();
        if (inst->m_preciseCollisions && mask && inst->GetImageNumber() > 1) {
            if (againCount == s_againCapacity) {
                const int32_t grown = s_againCapacity < 32 ? 32 : s_againCapacity * 2;
                auto* fresh = static_cast<CInstance**>(MM_Alloc(sizeof(CInstance*) * size_t(grown), false));
                for (int32_t i = 0; i < againCount; ++i) fresh[i] = s_again[i];
                MemoryManager_Free(s_again);
                s_again = fresh;
                s_againCapacity = grown;
            }
            s_again[againCount++] = inst;
        }
        // Stamped only after its own search: if A searches first and finds B, B's later search
        // skips A.
        inst->m_collisionStamp = s_check.stamp;
    }
    // A new stamp value makes the marks of this pass stale, so the next pass can find the same
    // pairs again.
    ++s_check.stamp;
    // Marking waits until the loop above has ended; pushed back during it, these instances would
    // keep the list from ever running empty.
    for (int32_t i = 0; i < againCount; ++i) RTree_MarkForCollisionCheck(s_again[i]);
    return s_check.pairs.count;
}

void Collision_RunEvents()
{
    if (Collision_TreeEnabled()) {
        Collision_FindTreePairs();
        for (int32_t i = 0; i < s_check.pairs.count; ++i) {
            const InstancePair p = s_check.pairs.items[i];
            // The search has emptied the check list, so this mark lasts until the next phase. One
            // side is enough: b's search finds a again even if neither moves.
            RTree_MarkForCollisionCheck(p.b);
            Collision_PairResponse(p.a, p.b);
        }
        return;
    }
    for (int32_t k = 0; k < ObjectLists_CollisionPairs().count; ++k) {
        const CollisionPair pair = ObjectLists_CollisionPairs().items[k];
        CObjectType* a = pair.objectA;
        CObjectType* b = pair.objectB;
        if (!a || !b || a->m_instances.count == 0) continue;
        const uint64_t stamp = Run_BeginDispatchPass();
        for (auto* ns = a->m_instances.first; ns;) {
            // Both loops fetch the next node before handlers run, as a handler may take the
            // current instance out of its list.
            auto* nextS = ns->next;
            CInstance* s = ns->value;
            if (s->IsEligible(stamp)) {
                for (auto* nt = b->m_instances.first; nt;) {
                    auto* nextT = nt->next;
                    CInstance* t = nt->value;
                    // s is tested again for each t because a handler run for an earlier t may have
                    // made it ineligible.
                    if (t->IsEligible(stamp) && s->IsEligible(stamp)) Collision_PairResponse(s, t);
                    nt = nextT;
                }
            }
            ns = nextS;
        }
    }
}

int32_t Collision_PairCount()
{
    return s_check.pairs.count;
}

CInstance* Collision_PairAt(int32_t i, bool second)
{
    if (i < 0 || i >= s_check.pairs.count) return nullptr;
    return second ? s_check.pairs.items[i].b : s_check.pairs.items[i].a;
}
