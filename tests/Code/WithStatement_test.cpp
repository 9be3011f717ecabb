#include "Object/ObjectFixture.h"

#include "Code/VM_Instances.h"
#include "Code/WithStatement.h"
#include "Object/WithList.h"

namespace WithStatement_test {

using archive::ObjectDesc;

namespace {

class WithStatement : public CObjectGame {
protected:
    void SetUp() override
    {
        Load({ObjectDesc{.name = "parent"}, ObjectDesc{.name = "child", .parent = 0}, ObjectDesc{.name = "empty"}},
             {});
    }
    // The ids the body runs for, with self and other as compiled code sees
    // them; self and other afterwards.
    struct Run {
        int32_t result;
        std::vector<int32_t> selves;
        std::vector<int32_t> others;
        CInstance* selfAfter;
        CInstance* otherAfter;
    };
    Run With(int32_t target, CInstance* self, CInstance* other)
    {
        Run r{};
        WithIterator w;
        r.result = With_Begin(&w, &self, &other, target);
        if (r.result > 0) {
            do {
                r.selves.push_back(self ? self->m_id : -1);
                r.others.push_back(other ? other->m_id : -1);
            } while (With_Next(&w, &self));
        }
        With_End(&w, &self, &other);
        r.selfAfter = self;
        r.otherAfter = other;
        return r;
    }
};

} // namespace

TEST_F(WithStatement, TwoInstancesAreVisitedLastCollectedFirst)
{
    CInstance* first = Make(0);
    CInstance* second = Make(1);
    CInstance* caller = Make(2);
    Run r = With(0, caller, nullptr);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.selves, (std::vector<int32_t>{second->m_id, first->m_id}));
    EXPECT_EQ(r.others, (std::vector<int32_t>{caller->m_id, caller->m_id}));
    EXPECT_EQ(r.selfAfter, caller);
    EXPECT_EQ(r.otherAfter, nullptr);
    EXPECT_EQ(WithList_Count(), 0);

    // All: the room's live instances, the last one first.
    first->m_destroyed = 1;
    r = With(-3, caller, nullptr);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.selves, (std::vector<int32_t>{caller->m_id, second->m_id}));
}

// Repeated with (all) blocks follow every change of liveness between them,
// though the room's list itself does not change.
TEST_F(WithStatement, RepeatedAllBlocksSeeEachChangeOfLiveness)
{
    CInstance* a = Make(0);
    CInstance* b = Make(1);
    CInstance* c = Make(2);
    const auto ids = [](std::initializer_list<CInstance*> list) {
        std::vector<int32_t> out;
        for (CInstance* i : list) out.push_back(i->m_id);
        return out;
    };
    EXPECT_EQ(With(-3, a, nullptr).selves, ids({c, b, a}));
    EXPECT_EQ(With(-3, a, nullptr).selves, ids({c, b, a}));
    b->m_destroyed = 1;
    EXPECT_EQ(With(-3, a, nullptr).selves, ids({c, a}));
    c->m_deactivated = 1;
    EXPECT_EQ(With(-3, a, nullptr).selves, ids({a}));
    c->m_deactivated = 0;
    EXPECT_EQ(With(-3, a, nullptr).selves, ids({c, a}));
    CInstance* d = Make(2);
    EXPECT_EQ(With(-3, a, nullptr).selves, ids({d, c, a}));
    a->SetDeactivated(true);
    EXPECT_EQ(With(-3, d, nullptr).selves, ids({d, c}));
}

// Instances waiting in the object-change and activation queues join an
// object's own; one met again moves to the end of the collection.
TEST_F(WithStatement, QueuedInstancesFollowTheObjectsOwn)
{
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    CInstance* c = Make(2);
    CInstance* caller = Make(2);
    c->ChangeObject(0);
    a->SetDeactivated(false);
    Run r = With(0, caller, nullptr);
    EXPECT_EQ(r.result, 3);
    EXPECT_EQ(r.selves, (std::vector<int32_t>{a->m_id, c->m_id, b->m_id}));
    Run_ClearQueues();
}

// A store through an object index writes every live instance once, even one
// that also waits in a queue.
TEST_F(WithStatement, StoreTargetsHoldEachInstanceOnce)
{
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    a->SetDeactivated(false);
    VMTargetList list;
    VM_GetInstanceAccess().collectStoreTargets(0, &list);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.count; ++i) ids.push_back(list.items[i]->m_id);
    list.Free();
    EXPECT_EQ(ids, (std::vector<int32_t>{a->m_id, b->m_id}));
    Run_ClearQueues();
}

TEST_F(WithStatement, TargetsThatRunOnceOrNever)
{
    CInstance* a = Make(0);
    CInstance* b = Make(2);
    struct Case {
        int32_t target;
        int32_t result;
        std::vector<int32_t> selves;
        std::vector<int32_t> others;
    } cases[] = {
        {-1, 1, {a->m_id}, {a->m_id}},
        {-6, 1, {a->m_id}, {a->m_id}},
        {-2, 1, {b->m_id}, {a->m_id}},
        {-4, -1, {}, {}},
        {-5, -1, {}, {}},  // global: the body does not run
        {-7, -1, {}, {}},
        {-8, 0, {}, {}},
        {2, 1, {b->m_id}, {a->m_id}},
        {1, 0, {}, {}},    // an object without instances
        {77, 0, {}, {}},   // no such object
        {b->m_id, 1, {b->m_id}, {a->m_id}},
        {100999, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Run r = With(c.target, a, b);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.selves, c.selves);
        EXPECT_EQ(r.others, c.others);
        EXPECT_EQ(r.selfAfter, a);
        EXPECT_EQ(r.otherAfter, b);
    }
    b->m_deactivated = 1;
    EXPECT_EQ(With(b->m_id, a, b).result, 0);
}

}  // namespace WithStatement_test
