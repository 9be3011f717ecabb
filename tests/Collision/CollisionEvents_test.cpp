// The collision phase with the tree and with the object-pair scan.
#include "Collision/CollisionFixture.h"
#include "Object/Collision_Events.h"

namespace CollisionEvents_test {

using archive::ObjectDesc;

namespace {

constexpr char kHit[] = "hit";
constexpr char kStop[] = "stop";

class CollisionPhase : public CCollisionGame, public ::testing::WithParamInterface<bool> {
protected:
    // 0 mover with a collision handler for 1; 1 block (solid on request);
    // 2 like 0 but with collisions off; 3 stops in its collision event.
    void LoadMovers(bool solidBlock)
    {
        ObjectDesc quiet{.name = "quiet", .sprite = 0, .events = {{4, 1, 0}}};
        LoadWithSprites({ObjectDesc{.name = "mover", .sprite = 0, .events = {{4, 1, 0}}},
                         ObjectDesc{.name = "block", .sprite = 0, .solid = solidBlock}, quiet,
                         ObjectDesc{.name = "stopper", .sprite = 0, .events = {{4, 1, 1}}}},
                        {{"hit", Entry<kHit>}, {"stop", Entry<kStop>}}, GetParam());
        ObjectType_Find(2)->m_flags &= ~OBJECT_COLLISIONS;
    }
    // As the step leaves it: previous position, then moved by its speed.
    static void Move(CInstance* i, float fromX, float hspeed)
    {
        i->m_xprevious = fromX;
        i->m_yprevious = i->m_y;
        i->SetHSpeed(hspeed);
        i->SetPosition(fromX + hspeed, i->m_y);
    }
};

} // namespace

TEST_P(CollisionPhase, OverlappingMoversGiveOnePairAndBothEvents)
{
    LoadMovers(false);
    CInstance* a = At(0, -20, 0);
    CInstance* b = At(1, 10, 0);
    Move(a, -20, 25);
    Move(b, 11, -1);
    Collision_RunEvents();
    ASSERT_EQ(Log().size(), 1u);  // only the mover has a handler
    EXPECT_EQ(Log()[0].self, a->m_id);
    EXPECT_EQ(Log()[0].other, b->m_id);
    EXPECT_EQ(Log()[0].type, 4);
    EXPECT_EQ(Log()[0].number, 1);
    if (GetParam()) { EXPECT_EQ(Collision_PairCount(), 1); }
    // Not solid: nobody moved back.
    EXPECT_EQ(a->m_x, 5);
    EXPECT_EQ(b->m_x, 10);
}

TEST_P(CollisionPhase, SolidPairEndsAtItsPreviousPositions)
{
    LoadMovers(true);
    CInstance* a = At(0, -20, 0);
    CInstance* b = At(1, 10, 0);
    Move(a, -20, 25);  // now at 5, overlapping b
    Collision_RunEvents();
    EXPECT_EQ(Count(kHit), 1);
    // Back to -20, one motion step to 5 collides again: back to -20.
    EXPECT_EQ(a->m_x, -20);
    EXPECT_EQ(b->m_x, 10);

    // An event that stops the mover leaves both where they were.
    CInstance* s = At(3, -40, 40);
    CInstance* t = At(1, -20, 40);
    Hook() = [](CInstance* self, CInstance*) { self->SetSpeed(0); };
    Move(s, -40, 25);
    Collision_RunEvents();
    EXPECT_EQ(s->m_x, -40);
    EXPECT_EQ(s->m_hspeed, 0);
    EXPECT_EQ(t->m_x, -20);
}

TEST_P(CollisionPhase, SeparateOrDisabledInstancesMeetNothing)
{
    LoadMovers(false);
    At(0, 0, 0);
    At(1, 16, 0);   // edge to edge
    CInstance* off = At(2, 100, 100);
    At(1, 100, 100);
    Move(off, 99, 1);
    Collision_RunEvents();
    // The scan of object pairs still tests objects with collisions off.
    EXPECT_EQ(Count(kHit), GetParam() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(TreeAndScan, CollisionPhase, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tree" : "Scan"; });

namespace {

class TreePhase : public CCollisionGame {
protected:
    void SetUp() override
    {
        LoadWithSprites({ObjectDesc{.name = "mover", .sprite = 0, .events = {{4, 0, 0}}},
                         ObjectDesc{.name = "animated", .sprite = 2, .events = {{4, 0, 0}}}},
                        {{"hit", Entry<kHit>}}, true);
    }
};

} // namespace

TEST_F(TreePhase, OnlyMovedOrTouchedInstancesAreSearched)
{
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(0, 40, 0);
    EXPECT_EQ(Collision_FindTreePairs(), 0);  // both new, apart
    EXPECT_EQ(Collision_FindTreePairs(), 0);  // nothing moved: nothing searched
    b->SetPosition(8, 0);
    ASSERT_EQ(Collision_FindTreePairs(), 1);
    EXPECT_EQ(Collision_PairAt(0, false), b);
    EXPECT_EQ(Collision_PairAt(0, true), a);
    EXPECT_EQ(Collision_FindTreePairs(), 0);

    // After a collision the partner is searched again next phase.
    b->SetPosition(9, 0);
    Collision_RunEvents();
    EXPECT_EQ(Count(kHit), 2);
    Log().clear();
    Collision_RunEvents();
    EXPECT_EQ(Count(kHit), 2);  // a searched again, finds b
}

TEST_F(TreePhase, AnimatedPreciseInstancesAreSearchedEveryPhase)
{
    CInstance* a = At(1, 0, 0);
    At(1, 100, 0);
    a->EnsureBoundingBox();
    EXPECT_EQ(Collision_FindTreePairs(), 0);
    At(0, 0, 0);  // a square under a: only a's own search can find it...
    // ...but the new square is on the check list itself; take that search away.
    RTree_UnlinkCheck(Instance_Find(Object_LastInstanceId()));
    EXPECT_EQ(Collision_FindTreePairs(), 1);
    EXPECT_EQ(Collision_PairAt(0, false), a);
}

}  // namespace CollisionEvents_test
