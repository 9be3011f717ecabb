#include "Object/ObjectFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/ScriptObjectMode.h"
#include "Object/InstanceIterator.h"

namespace Instance_test {

using archive::ObjectDesc;

namespace {

constexpr char kStep[] = "step";

class Instances : public CObjectGame {
protected:
    // 0 parent, 1 child of 0, 2 other, 3 Step handler.
    void LoadFamily()
    {
        Load({ObjectDesc{.name = "parent", .depth = 5}, ObjectDesc{.name = "child", .depth = 1, .parent = 0},
              ObjectDesc{.name = "other", .persistent = true}, ObjectDesc{.name = "stepper", .events = {{3, 0, 0}}}},
             {{"step", Entry<kStep>}});
    }
    std::vector<int32_t> ActiveIds() const
    {
        std::vector<int32_t> ids;
        for (CInstance* i = room->activeInstances.head; i; i = i->m_roomNext) ids.push_back(i->m_id);
        return ids;
    }
    std::vector<int32_t> Targets(int32_t target, CInstance* self = nullptr, bool deactivated = false)
    {
        std::vector<int32_t> ids;
        for (CInstanceIterator it(target, self, nullptr, deactivated); it.Current(); it.Next())
            ids.push_back(it.Current()->m_id);
        return ids;
    }
};

} // namespace

TEST_F(Instances, IdsFollowTheHeaderAndDefaultsComeFromTheObject)
{
    LoadFamily();
    CInstance* a = room->CreateInstance(10, 20, 1);
    CInstance* b = room->CreateInstance(0, 0, 2);
    EXPECT_EQ(a->m_id, 100001);
    EXPECT_EQ(b->m_id, 100002);
    EXPECT_EQ(Object_LastInstanceId(), 100002);
    EXPECT_EQ(Instance_Find(100001), a);
    EXPECT_EQ(Instance_Find(100003), nullptr);
    EXPECT_EQ(a->m_xstart, 10);
    EXPECT_EQ(a->m_yprevious, 20);
    EXPECT_EQ(a->m_depth, 1);
    EXPECT_EQ(a->m_alarm[11], -1);
    EXPECT_EQ(a->m_gravityDirection, 270);
    EXPECT_TRUE(a->m_visible);
    EXPECT_TRUE(b->m_persistent);
    // Own list of the child; with-descendants lists of the child and parent.
    EXPECT_EQ(ObjectType_Find(1)->m_instances.count, 1);
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 0);
    EXPECT_EQ(ObjectType_Find(0)->m_instancesRecursive.count, 1);
    // Script variables: one unset slot per instance variable.
    EXPECT_EQ(a->m_slotCount, Code_Variable_InstanceCount());
}

TEST_F(Instances, AnInstanceMadeDuringAPassWaitsForTheNextPass)
{
    LoadFamily();
    Make(3);
    Hook() = [](CInstance*, CInstance*) {
        if (CObjectGame::Log().size() == 1) Room_Current()->CreateInstance(0, 0, 3);
    };
    auto pass = [&] {
        const uint64_t stamp = Run_BeginDispatchPass();
        for (auto* n = ObjectType_Find(3)->m_instances.first; n; n = n->next)
            if (n->value->IsEligible(stamp)) Event_PerformSelf(n->value, n->value, 3, 0);
    };
    pass();
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(room->activeInstances.count, 2);
    pass();
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(Instances, EqualDepthsKeepCreationOrderAndDepthChangesWaitForTheQueue)
{
    LoadFamily();
    CInstance* a = Make(2, 10);
    CInstance* b = Make(2, 10);
    CInstance* c = Make(2, 0);
    CInstance* d = Make(2, 10);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{c->m_id, a->m_id, b->m_id, d->m_id}));
    a->m_depth = 10;
    c->m_depth = 10;
    Queue_Depth().AddUnique(c);
    Queue_Depth().AddUnique(c);
    Queue_Depth().AddUnique(a);
    EXPECT_EQ(Queue_Depth().count, 2);
    EXPECT_EQ(ActiveIds().front(), c->m_id);
    Run_ApplyQueues();
    // Moved behind the others of their depth, in queue order.
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{b->m_id, d->m_id, c->m_id, a->m_id}));
    EXPECT_EQ(Queue_Depth().count, 0);
}

// Many depth changes in one step (every instance sorting by its y, say) are
// re-sorted together; the order must be the one inserting each in queue
// order gives: after every listed instance of a depth not above its own.
TEST_F(Instances, ManyDepthChangesInAStepSortAsInsertingEachInTurn)
{
    LoadFamily();
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    std::vector<CInstance*> all;
    for (int i = 0; i < 60; ++i) all.push_back(Make(2, float(next(6))));
    // Made at mixed depths: in depth order, each depth in the order made.
    std::vector<CInstance*> made = all;
    std::stable_sort(made.begin(), made.end(),
                     [](const CInstance* a, const CInstance* b) { return a->m_depth < b->m_depth; });
    std::vector<int32_t> madeIds;
    for (CInstance* i : made) madeIds.push_back(i->m_id);
    EXPECT_EQ(ActiveIds(), madeIds);
    struct Round {
        const char* what;
        int moved;     // instances given a new depth this step
        bool withNaN;  // one of them gets a depth that is not a number
    };
    for (const Round& round : {Round{"a few, inserted one by one", 5, false}, Round{"most of them", 45, false},
                               Round{"all of them", 60, false}, Round{"one depth not a number", 30, true},
                               Round{"most again, after the odd depth", 50, false}}) {
        SCOPED_TRACE(round.what);
        // What inserting each in turn gives, from the list as it is.
        std::vector<CInstance*> model;
        for (CInstance* i = room->activeInstances.head; i; i = i->m_roomNext) model.push_back(i);
        std::vector<CInstance*> queued;
        for (int k = 0; k < round.moved; ++k) {
            CInstance* inst = all[next(uint32_t(all.size()))];
            inst->m_depth = round.withNaN && k == 7 ? std::nanf("") : float(next(6));
            Queue_Reorder(inst);
            if (k % 3 == 0) Queue_Reorder(inst);  // set twice in the step
            if (std::find(queued.begin(), queued.end(), inst) == queued.end()) queued.push_back(inst);
        }
        EXPECT_EQ(Queue_Depth().count, int32_t(queued.size()));
        for (CInstance* inst : queued) model.erase(std::find(model.begin(), model.end(), inst));
        std::map<CInstance*, float> sortDepth;
        for (CInstance* inst : model) sortDepth[inst] = inst->m_sortDepth;
        for (CInstance* inst : queued) {
            size_t at = model.size();
            while (at > 0 && sortDepth[model[at - 1]] > inst->m_depth) --at;
            model.insert(model.begin() + std::ptrdiff_t(at), inst);
            sortDepth[inst] = inst->m_depth;  // as the model's later inserts see it
        }
        std::vector<int32_t> expected;
        for (CInstance* i : model) expected.push_back(i->m_id);

        Run_ApplyQueues();
        EXPECT_EQ(ActiveIds(), expected);
        EXPECT_EQ(room->activeInstances.count, 60);
        EXPECT_EQ(room->activeInstances.tail->m_id, expected.back());
        EXPECT_EQ(Queue_Depth().count, 0);
        // Walking back gives the same order, and each can be queued again.
        std::vector<int32_t> back;
        for (CInstance* i = room->activeInstances.tail; i; i = i->m_roomPrev) back.insert(back.begin(), i->m_id);
        EXPECT_EQ(back, expected);
        for (CInstance* inst : all) EXPECT_EQ(inst->m_reorderQueued, 0);
        // The odd depth is given a number again before the next round.
        for (CInstance* inst : all)
            if (std::isnan(inst->m_depth)) {
                inst->m_depth = 3;
                Queue_Reorder(inst);
                Run_ApplyQueues();
            }
    }
}

TEST_F(Instances, QueuesApplyActivationThenObjectChangesThenDepth)
{
    LoadFamily();
    CInstance* a = Make(1);
    CInstance* b = Make(2, 3);
    // The object change moves a to depth 5 and queues a re-sort (older
    // format); the deactivation leaves b out of the active list.
    a->ChangeObject(0);
    b->SetDeactivated(true);
    EXPECT_EQ(Queue_ObjectChange().count, 1);
    EXPECT_EQ(Queue_Activation().count, 1);
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 0);
    // Until the queue is applied the iterator finds a through the queue.
    EXPECT_EQ(Targets(0), (std::vector<int32_t>{a->m_id, a->m_id}));
    Run_ApplyQueues();
    EXPECT_EQ(Queue_Activation().count + Queue_ObjectChange().count + Queue_Depth().count, 0);
    EXPECT_EQ(room->deactivatedInstances.count, 1);
    EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{a->m_id}));
    EXPECT_EQ(a->m_sortDepth, 5);
    // A child changed into its parent stays in the parent's list throughout.
    EXPECT_EQ(ObjectType_Find(1)->m_instances.count, 0);
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 1);
    EXPECT_EQ(ObjectType_Find(0)->m_instancesRecursive.count, 1);
    EXPECT_EQ(ObjectType_Find(2)->m_instancesRecursive.count, 0);
    // Deactivated ones are found only on request.
    EXPECT_TRUE(Targets(2).empty());
    EXPECT_EQ(Targets(2, nullptr, true), (std::vector<int32_t>{b->m_id}));
    b->SetDeactivated(false);
    Run_ApplyQueues();
    EXPECT_EQ(room->activeInstances.count, 2);
    EXPECT_EQ(Targets(2), (std::vector<int32_t>{b->m_id}));
}

TEST_F(Instances, IteratorTargets)
{
    LoadFamily();
    CInstance* p = Make(0, 2);
    CInstance* c = Make(1, 1);
    CInstance* o = Make(2, 0);
    EXPECT_EQ(Targets(-1, p), (std::vector<int32_t>{p->m_id}));
    EXPECT_TRUE(Targets(-2, p).empty());
    EXPECT_EQ(Targets(-3), (std::vector<int32_t>{o->m_id, c->m_id, p->m_id}));
    EXPECT_EQ(Targets(0), (std::vector<int32_t>{p->m_id, c->m_id}));
    EXPECT_EQ(Targets(1), (std::vector<int32_t>{c->m_id}));
    EXPECT_EQ(Targets(o->m_id), (std::vector<int32_t>{o->m_id}));
    EXPECT_TRUE(Targets(100999).empty());
    EXPECT_TRUE(Targets(3).empty());
    EXPECT_TRUE(Targets(42).empty());
}

TEST_F(Instances, DeletingAnObjectLeavesNoPointerToIt)
{
    LoadFamily();
    CInstance* c = Make(1);
    CInstance* p = Make(0);
    CInstance* changing = Make(2);
    changing->ChangeObject(1);
    Object_Delete(1);
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_EQ(c->m_object, nullptr);
    EXPECT_EQ(changing->m_object, nullptr);
    // The parent lists only its own instance now.
    EXPECT_EQ(ObjectType_Find(0)->m_instancesRecursive.count, 1);
    EXPECT_EQ(ObjectType_Find(0)->m_instancesRecursive.first->value, p);
    Run_ApplyQueues();
    EXPECT_EQ(ObjectType_Find(2)->m_instances.count, 0);
    // Deleting the instances afterwards touches no freed definition.
    room->DeleteInstance(c);
    room->DeleteInstance(changing);
    EXPECT_EQ(room->activeInstances.count, 1);
}

TEST_F(Instances, TheCollectorNeverTakesALiveInstance)
{
    LoadFamily();
    const bool savedMode = ScriptObjectMode();
    Code_SetScriptObjectMode(true);
    CInstance* a = Make(2);
    const int32_t slot = a->m_collectorIndex;
    ASSERT_GE(slot, 0);
    GC_Collect();
    EXPECT_EQ(g_ObjectTable.entries[slot], a);
    // Deleting the instance frees its slot and lowers the hint to it.
    room->DeleteInstance(a);
    EXPECT_EQ(g_ObjectTable.entries[slot], nullptr);
    EXPECT_LE(g_ObjectTable.hint, slot);
    Code_SetScriptObjectMode(savedMode);
}

// The room deletes its instances: disposing one (as the end-of-game clean-up
// does) only takes it out of the table and never puts it on the free list.
TEST_F(Instances, DisposingAnInstanceLeavesItToItsRoom)
{
    LoadFamily();
    CInstance* a = Make(2);
    ZuObjectBase* freeList = g_ObjectTable.freeList;
    ZuObjectBase_Dispose(a);
    EXPECT_EQ(a->m_collectorIndex, -1);
    EXPECT_EQ(g_ObjectTable.freeList, freeList);
    room->DeleteInstance(a);
}

}  // namespace Instance_test
