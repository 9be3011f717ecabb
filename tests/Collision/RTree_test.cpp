// The R-tree against a full scan, and the tree-backed queries against the
// scanned ones, over many random instances (fixed seeds).
#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "Collision/CollisionFixture.h"
#include "Object/Collision_Events.h"
#include "Object/RTree.h"
#include "Run/Run_Query.h"

namespace RTree_test {

using archive::ObjectDesc;

namespace {

// Compares the R-tree and the queries built on it with plain loops over the same data. The first
// tests drive an RTree alone with made-up pointers, using Collect as the search callback and
// LeafDepths to check its shape. The TreeQueries test fills a room with random instances, runs
// queries and the collision pair search, then moves and destroys some before the next round. An
// entry the tree loses or keeps too long shows up as a difference. Edges that touch count as
// overlapping.
bool Overlap(const RTreeRect& a, const RTreeRect& b)
{
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

// Returning true keeps the search going. The set in context drops repeats, so a caller that must
// notice duplicates also has to compare the number Search returns.
bool Collect(CInstance* inst, void* context)
{
    static_cast<std::set<CInstance*>*>(context)->insert(inst);
    return true;
}

// The entries: fake instance pointers (never dereferenced) and their boxes.
CInstance* Fake(size_t i)
{
    return reinterpret_cast<CInstance*>(uintptr_t(i + 1) * 16);
}

// The min corner lies within span on both axes, but the far edges can reach 40 beyond it. A size
// of 0 makes two edges coincide, and such a rectangle can still overlap others.
RTreeRect RandomRect(std::mt19937& rng, int32_t span)
{
    std::uniform_int_distribution<int32_t> pos(-span, span), size(0, 40);
    RTreeRect r;
    r.minX = pos(rng);
    r.minY = pos(rng);
    r.maxX = r.minX + size(rng);
    r.maxY = r.minY + size(rng);
    return r;
}

// Depth of every leaf below a node: all the same in a balanced tree.
void LeafDepths(const RTreeNode* node, int depth, std::set<int>& out, bool& counts)
{
    if (node != nullptr && node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            const RTreeNode* c = node->branch[i].child;
            // Each child must hold the minimum number of branches and sit one level lower. The
            // root is exempt, since it is nobody's child.
            counts = counts && c->count >= RTREE_MIN_BRANCHES && c->level == node->level - 1;
            LeafDepths(c, depth + 1, out, counts);
        }
    } else {
        out.insert(depth);
    }
}

} // namespace

TEST(RTree, SearchesMatchAFullScanThroughInsertsMovesAndRemovals)
{
    std::mt19937 rng(12345);
    RTree tree(64);
    std::vector<std::optional<RTreeRect>> boxes(3000);
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = RandomRect(rng, 2000);
        tree.Insert(*boxes[i], Fake(i));
    }
    auto check = [&](int rounds) {
        for (int q = 0; q < rounds; ++q) {
            const RTreeRect r = RandomRect(rng, 2100);
            std::set<CInstance*> expected, found;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i] && Overlap(*boxes[i], r)) expected.insert(Fake(i));
            EXPECT_EQ(tree.Search(r, &Collect, &found), int32_t(expected.size()));
            ASSERT_EQ(found, expected);
        }
        std::set<int> depths;
        bool counts = true;
        LeafDepths(tree.Root(), 0, depths, counts);
        EXPECT_EQ(depths.size(), 1u);
        EXPECT_TRUE(counts);
    };
    check(200);
    // Move a third (removed under the old box) and drop another third.
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i % 3 == 0) {
            // Remove returns false on success. It needs the box the entry was inserted under, so
            // it must run before boxes[i] is overwritten.
            EXPECT_FALSE(tree.Remove(*boxes[i], Fake(i)));
            boxes[i] = RandomRect(rng, 2000);
            tree.Insert(*boxes[i], Fake(i));
        } else if (i % 3 == 1) {
            EXPECT_FALSE(tree.Remove(*boxes[i], Fake(i)));
            boxes[i].reset();
        }
    }
    check(200);
    // An entry not under the rectangle given is not found there.
    EXPECT_TRUE(tree.Remove(RTreeRect{5000, 5000, 5001, 5001}, Fake(2)));
    // The root's cover takes in the stored boxes, so the true here comes from the entry being gone
    // and not from a wrong rectangle.
    EXPECT_TRUE(tree.Remove(tree.RootCover(), Fake(1)));  // already gone
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]) { EXPECT_FALSE(tree.Remove(*boxes[i], Fake(i))); }
    EXPECT_EQ(tree.RootLevel(), 0);
    EXPECT_EQ(tree.Root()->count, 0);
}

TEST(RTree, SearchStopsWhenTheCallbackSaysSo)
{
    RTree tree;
    // All 50 boxes contain the search point, so a search that ignored the callback's false would
    // count 50 calls.
    for (size_t i = 0; i < 50; ++i) tree.Insert(RTreeRect{0, 0, 10, 10}, Fake(i));
    int calls = 0;
    auto once = [](CInstance*, void* c) {
        ++*static_cast<int*>(c);
        return false;
    };
    tree.Search(RTreeRect{5, 5, 5, 5}, once, &calls);
    EXPECT_EQ(calls, 1);
}

namespace {

constexpr char kHit[] = "hit";

class TreeQueries : public CCollisionGame {
protected:
    void SetUp() override
    {
        LoadWithSprites({ObjectDesc{.name = "a", .sprite = 0, .events = {{4, 1, 0}}},
                         ObjectDesc{.name = "b", .sprite = 0, .parent = 0}, ObjectDesc{.name = "bare"}},
                        {{"hit", Entry<kHit>}}, true);
    }
    // Scales of 0.25 to 3 make the 16-pixel sprite about 4 to 48 pixels wide. They are written
    // straight to the fields, so the bounds have to be marked dirty for the new size to count.
    void Populate(std::mt19937& rng, int n)
    {
        std::uniform_real_distribution<float> pos(-500, 500), scale(0.25f, 3.0f);
        std::uniform_int_distribution<int> object(0, 2);
        for (int i = 0; i < n; ++i) {
            CInstance* inst = At(object(rng), pos(rng), pos(rng));
            inst->m_imageXScale = scale(rng);
            inst->m_imageYScale = scale(rng);
            inst->MarkBoundsDirty();
            all.push_back(inst);
        }
    }
    std::vector<CInstance*> all;
};

} // namespace

TEST_F(TreeQueries, TreeQueriesAgreeWithAFullScan)
{
    std::mt19937 rng(2024);
    Populate(rng, 600);
    std::uniform_real_distribution<float> pos(-550, 550), len(0, 120);
    for (int round = 0; round < 3; ++round) {
        for (int q = 0; q < 150; ++q) {
            const float x1 = pos(rng), y1 = pos(rng), x2 = x1 + len(rng), y2 = y1 + len(rng);
            for (int32_t target : {-3, 0, 1}) {
                bool any = false;
                for (CInstance* i : all)
                    any = any || (i->IsLive() && Query_InstanceMatchesTarget(i, target) &&
                                  i->CollideRectangle(x1, y1, x2, y2, false));
                // Several instances may match, and the tree need not meet them in list order, so
                // the test compares whether something was found and then checks that the result
                // really hits.
                CInstance* found = Query_CollisionRectangle(nullptr, x1, y1, x2, y2, target, false, false);
                ASSERT_EQ(found != nullptr, any) << "rectangle " << q << " target " << target;
                if (found) { EXPECT_TRUE(found->CollideRectangle(x1, y1, x2, y2, false)); }

                any = false;
                for (CInstance* i : all)
                    any = any || (i->IsLive() && Query_InstanceMatchesTarget(i, target) &&
                                  i->CollideLine(x1, y2, x2, y1, false));
                found = Query_CollisionLine(nullptr, x1, y2, x2, y1, target, false, false);
                ASSERT_EQ(found != nullptr, any) << "line " << q << " target " << target;

                const float px = std::trunc(x1), py = std::trunc(y1);
                any = false;
                for (CInstance* i : all)
                    any = any || (i->IsLive() && Query_InstanceMatchesTarget(i, target) &&
                                  i->CollidePoint(px, py, true));
                ASSERT_EQ(Instance_PositionMeeting(nullptr, nullptr, px, py, target), any) << "point " << q;
            }
        }
        // Pairs of the phase: every overlapping pair with a handler, once.
        for (CInstance* i : all) RTree_MarkForCollisionCheck(i);
        // The search starts from marked instances, so the loop above marks each one; otherwise
        // pairs in which neither had moved could be missed.
        Collision_FindTreePairs();
        std::set<std::pair<CInstance*, CInstance*>> found, expected;
        for (int32_t k = 0; k < Collision_PairCount(); ++k) {
            CInstance* a = Collision_PairAt(k, false);
            CInstance* b = Collision_PairAt(k, true);
            // A listed pair that fails the box test is passed over. minmax orders the two
            // pointers, so (a, b) and (b, a) become the same key and a pair listed twice fails the
            // insert.
            if (a->CollideInstance(b, false)) { EXPECT_TRUE(found.insert(std::minmax(a, b)).second); }
        }
        for (size_t p = 0; p < all.size(); ++p)
            for (size_t q = p + 1; q < all.size(); ++q) {
                CInstance* a = all[p];
                CInstance* b = all[q];
                // Object 0 handles collisions with 1; 1, its child, inherits that.
                auto handles = [](CInstance* s, CInstance* o) {
                    // Two overlapping instances of object 0 are not expected, since neither
                    // handles object 0; 0 with 1 and 1 with 1 are.
                    return s->m_objectIndex <= 1 && o->m_objectIndex == 1;
                };
                const bool handled = handles(a, b) || handles(b, a);
                if (handled && a->IsLive() && b->IsLive() && a->CollideInstance(b, false))
                    expected.insert(std::minmax(a, b));
            }
        EXPECT_EQ(found, expected);
        // Move half, destroy a few, and ask again.
        std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
        for (int m = 0; m < 300; ++m) {
            CInstance* inst = all[pick(rng)];
            inst->SetPosition(inst->m_x + len(rng) - 60, inst->m_y + len(rng) - 60);
        }
        // Just the flag is set and the instances stay in the list, so the next round checks that
        // queries and pairs leave them out.
        for (int d = 0; d < 20; ++d) all[pick(rng)]->m_destroyed = 1;
    }
}

}  // namespace RTree_test
