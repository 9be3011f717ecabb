/*
 * Finds instances by rectangle or line through a balanced tree whose leaves all sit at level 0.
 * Insert walks down by least growth; a full node splits and hands its new sibling up the call
 * chain, until InsertAtLevel may have to add a root. Remove collects nodes left with too few
 * branches and puts their contents back through InsertAtLevel at the level they came from. Both
 * searches skip a subtree whose stored cover misses the query, so a cover must enclose everything
 * beneath it after each change.
 */
#include "Object/RTree.h"

#include <algorithm>

#include "Platform/MemoryManager.h"

namespace {

// Areas are compared in single precision.
float Area(const RTreeRect& r)
{
    // Edges are not counted as width: 0..10 by 0..5 gives 50, and a rectangle one point wide gives
    // 0.
    return float(r.maxX - r.minX) * float(r.maxY - r.minY);
}

RTreeRect Cover(const RTreeRect& a, const RTreeRect& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

bool Overlaps(const RTreeRect& a, const RTreeRect& b)
{
    // Touching edges count: 0..10 overlaps 10..20 but not 11..20.
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

// Needs at least one branch, because branch 0 is read without a test.
RTreeRect NodeCover(const RTreeNode* node)
{
    RTreeRect r = node->branch[0].rect;
    for (int32_t i = 1; i < node->count; ++i) r = Cover(r, node->branch[i].rect);
    return r;
}

// The last branch fills the hole, so branch order is not kept and a caller looping over the node
// has to stop or look at index i again.
void DisconnectBranch(RTreeNode* node, int32_t i)
{
    node->branch[i] = node->branch[node->count - 1];
    --node->count;
}

} // namespace

RTree::RTree(int32_t nodesPerBlock) : m_blockSize(nodesPerBlock > 0 ? nodesPerBlock : 1024)
{
    // Counting the missing block as full makes the first AllocNode allocate one before it uses
    // m_blocks.back().
    m_usedInLastBlock = m_blockSize;  // no block yet
    m_root = AllocNode();
    m_root->level = 0;
}

RTree::~RTree()
{
    // Nodes live inside the blocks, free ones included, so freeing the blocks releases them all.
    // The instances are not owned.
    for (RTreeNode* block : m_blocks) MemoryManager_Free(block);
    m_blocks.clear();
}

// Takes a freed node first, then the next unused one of the last block. Either way the node is
// reset, so the caller has to set its level.
RTreeNode* RTree::AllocNode()
{
    RTreeNode* node;
    if (m_freeList) {
        node = m_freeList;
        m_freeList = node->branch[0].child;
    } else {
        if (m_usedInLastBlock >= m_blockSize) {
            m_blocks.push_back(static_cast<RTreeNode*>(MM_Alloc(sizeof(RTreeNode) * size_t(m_blockSize), false)));
            m_usedInLastBlock = 0;
        }
        node = m_blocks.back() + m_usedInLastBlock++;
    }
    *node = RTreeNode{};
    return node;
}

// The free list is threaded through branch[0].child, which is overwritten here; read what is
// needed from the node before freeing it.
void RTree::FreeNode(RTreeNode* node)
{
    node->branch[0].child = m_freeList;
    m_freeList = node;
}

RTreeRect RTree::RootCover() const
{
    return m_root->count > 0 ? NodeCover(m_root) : RTreeRect{};
}

void RTree::Insert(const RTreeRect& rect, CInstance* instance)
{
    RTreeBranch b;
    b.rect = rect;
    b.data = instance;
    InsertAtLevel(b, 0);
}

// Level 0 places an instance in a leaf; a higher level hangs a whole subtree back in, so that its
// leaves stay at level 0.
void RTree::InsertAtLevel(const RTreeBranch& branch, int32_t level)
{
    RTreeNode* sibling = nullptr;
    if (!InsertRec(branch, m_root, &sibling, level)) return;
    // The root split: a new root one level higher holds both halves.
    RTreeNode* root = AllocNode();
    root->level = m_root->level + 1;
    RTreeBranch b;
    b.rect = NodeCover(m_root);
    b.child = m_root;
    // The new root is empty and cannot split on two branches, so no sibling pointer is needed.
    AddBranch(b, root, nullptr);
    b.rect = NodeCover(sibling);
    b.child = sibling;
    AddBranch(b, root, nullptr);
    m_root = root;
}

// Returns true when this node split; newNode then holds the sibling that the caller must link in.
bool RTree::InsertRec(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode, int32_t level)
{
    if (node->level > level) {
        // The branch needing the least growth; then the smaller; then the earlier.
        int32_t best = 0;
        float bestGrowth = 0, bestArea = 0;
        for (int32_t i = 0; i < node->count; ++i) {
            const float area = Area(node->branch[i].rect);
            const float growth = Area(Cover(branch.rect, node->branch[i].rect)) - area;
            if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
                best = i;
                bestGrowth = growth;
                bestArea = area;
            }
        }
        RTreeNode* other = nullptr;
        if (!InsertRec(branch, node->branch[best].child, &other, level)) {
            // Without a split the child only gained an entry, so widening its stored cover is
            // enough.
            node->branch[best].rect = Cover(branch.rect, node->branch[best].rect);
            return false;
        }
        // The split moved some entries to the sibling, so the child's cover is worked out afresh.
        // Adding the sibling may in turn split this node.
        node->branch[best].rect = NodeCover(node->branch[best].child);
        RTreeBranch b;
        b.child = other;
        b.rect = NodeCover(other);
        return AddBranch(b, node, newNode);
    }
    return AddBranch(branch, node, newNode);
}

bool RTree::AddBranch(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode)
{
    if (node->count < RTREE_MAX_BRANCHES) {
        node->branch[node->count++] = branch;
        return false;
    }
    Split(node, branch, newNode);
    return true;
}

void RTree::Split(RTreeNode* node, const RTreeBranch& extra, RTreeNode** newNode)
{
    constexpr int32_t kTotal = RTREE_MAX_BRANCHES + 1;
    // With 7 branches to share out and a minimum of 2, a group is closed at 5, which leaves at
    // least 2 for the other.
    constexpr int32_t kMinFill = kTotal - RTREE_MIN_BRANCHES;
    RTreeBranch all[kTotal];
    // The branches are copied out first because the node itself is refilled below as one of the
    // halves.
    for (int32_t i = 0; i < RTREE_MAX_BRANCHES; ++i) all[i] = node->branch[i];
    all[RTREE_MAX_BRANCHES] = extra;
    RTreeRect cover = all[0].rect;
    for (int32_t i = 1; i < kTotal; ++i) cover = Cover(cover, all[i].rect);
    float areas[kTotal];
    for (int32_t i = 0; i < kTotal; ++i) areas[i] = Area(all[i].rect);

    int32_t group[kTotal];
    for (int32_t& g : group) g = -1;
    int32_t counts[2] = {0, 0};
    RTreeRect groupCover[2];
    float groupArea[2] = {0, 0};
    auto classify = [&](int32_t i, int32_t g) {
        group[i] = g;
        groupCover[g] = counts[g] == 0 ? all[i].rect : Cover(all[i].rect, groupCover[g]);
        groupArea[g] = Area(groupCover[g]);
        ++counts[g];
    };

    // Seeds: the pair that would waste the most area together.
    float worst = -Area(cover) - 1;
    int32_t seed0 = 0, seed1 = 1;
    for (int32_t i = 0; i < kTotal - 1; ++i)
        for (int32_t j = i + 1; j < kTotal; ++j) {
            // Waste is negative for overlapping pairs: two equal 10 by 10 squares give 100 - 100 -
            // 100 = -100. The starting value lies below that range, so a pair is picked even then.
            const float waste = Area(Cover(all[i].rect, all[j].rect)) - areas[i] - areas[j];
            if (waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
            }
        }
    classify(seed0, 0);
    classify(seed1, 1);

    while (counts[0] + counts[1] < kTotal && counts[0] < kMinFill && counts[1] < kMinFill) {
        // Each round places the branch with the strongest preference. Starting at -1 lets a branch
        // with no preference, a difference of 0, still be chosen.
        float biggest = -1;
        int32_t chosen = -1, chosenGroup = 0;
        for (int32_t i = 0; i < kTotal; ++i) {
            if (group[i] != -1) continue;
            const float growth0 = Area(Cover(all[i].rect, groupCover[0])) - groupArea[0];
            const float growth1 = Area(Cover(all[i].rect, groupCover[1])) - groupArea[1];
            // Growths of 5 for group 0 and 20 for group 1 give 15 and choose group 0; a negative
            // difference chooses group 1.
            float diff = growth1 - growth0;
            int32_t g = 0;
            if (diff < 0) {
                g = 1;
                diff = -diff;
            }
            if (diff > biggest || (diff == biggest && counts[g] < counts[chosenGroup])) {
                biggest = diff;
                chosen = i;
                chosenGroup = g;
            }
        }
        classify(chosen, chosenGroup);
    }
    if (counts[0] + counts[1] < kTotal) {
        // One group has reached 5, so the branches left over go to the other whatever they cost in
        // area.
        const int32_t rest = counts[0] >= kMinFill ? 1 : 0;
        for (int32_t i = 0; i < kTotal; ++i)
            if (group[i] == -1) classify(i, rest);
    }

    const int32_t level = node->level;
    node->count = 0;
    RTreeNode* sibling = AllocNode();
    sibling->level = level;
    for (int32_t i = 0; i < kTotal; ++i) {
        RTreeNode* to = group[i] == 0 ? node : sibling;
        to->branch[to->count++] = all[i];
    }
    *newNode = sibling;
}

bool RTree::Remove(const RTreeRect& rect, CInstance* instance)
{
    std::vector<RTreeNode*> reinsert;
    if (RemoveRec(rect, instance, m_root, reinsert)) return true;
    // Nodes were collected deepest first. Each branch returns to a node of the level it came from,
    // and the emptied node is freed only after its branches have been read.
    for (RTreeNode* node : reinsert) {
        for (int32_t i = 0; i < node->count; ++i) InsertAtLevel(node->branch[i], node->level);
        FreeNode(node);
    }
    // An inner root with a single child adds a level for nothing, so the child takes its place.
    // The child pointer is read before FreeNode overwrites it.
    if (m_root->count == 1 && m_root->level > 0) {
        RTreeNode* child = m_root->branch[0].child;
        FreeNode(m_root);
        m_root = child;
    }
    if (m_root->count == 0) m_root->level = 0;
    return false;
}

// Returns true when the instance was not found below this node. Covers may overlap, so a miss in
// one child moves on to the next.
bool RTree::RemoveRec(const RTreeRect& rect, CInstance* instance, RTreeNode* node,
                      std::vector<RTreeNode*>& reinsert)
{
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (!Overlaps(rect, node->branch[i].rect)) continue;
            RTreeNode* child = node->branch[i].child;
            if (RemoveRec(rect, instance, child, reinsert)) continue;
            if (child->count >= RTREE_MIN_BRANCHES) {
                node->branch[i].rect = NodeCover(child);
            } else {
                // The child is unlinked but not freed; Remove still needs its remaining branches.
                reinsert.push_back(child);
                DisconnectBranch(node, i);
            }
            return false;
        }
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        // Only the instance is compared, and the first match ends the removal.
        if (node->branch[i].data == instance) {
            DisconnectBranch(node, i);
            return false;
        }
    }
    return true;
}

int32_t RTree::Search(const RTreeRect& rect, RTreeCallback callback, void* context) const
{
    int32_t found = 0;
    SearchRec(m_root, rect, callback, context, &found);
    return found;
}

bool RTree::SearchRec(const RTreeNode* node, const RTreeRect& rect, RTreeCallback callback, void* context,
                      int32_t* found) const
{
    if (node->level > 0) {
        for (int32_t i = 0; i < node->count; ++i)
            if (Overlaps(rect, node->branch[i].rect) &&
                !SearchRec(node->branch[i].child, rect, callback, context, found))
                return false;
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        if (!Overlaps(rect, node->branch[i].rect)) continue;
        ++*found;
        // A null callback just counts. The entry on which the callback stops the search is
        // included in the count.
        if (callback && !callback(node->branch[i].data, context)) return false;
    }
    return true;
}

void RTree::SearchLine(float x0, float y0, float x1, float y1, RTreeCallback callback, void* context) const
{
    SearchLineRec(m_root, x0, y0, x1, y1, callback, context);
}

// Returns false once the callback has stopped the search, which ends the outer levels too. The
// callback is called without a null test.
bool RTree::SearchLineRec(const RTreeNode* node, float x0, float y0, float x1, float y1, RTreeCallback callback,
                          void* context) const
{
    const float lowY = std::min(y0, y1), highY = std::max(y0, y1);
    for (int32_t i = 0; i < node->count; ++i) {
        const RTreeRect& r = node->branch[i].rect;
        const float minX = float(r.minX), minY = float(r.minY), maxX = float(r.maxX), maxY = float(r.maxY);
        if (x0 >= maxX + 1 || minX > x1 || lowY >= maxY + 1 || minY > highY) continue;
        // The line's y where it enters and leaves the branch's x range; the
        // range ends where the instance tests clip, at max x + 1.
        float ya = y0, yb = y1;
        // A vertical line has no slope to divide by; it keeps its whole y range, already tested
        // above.
        if (x1 != x0) {
            const float slope = (y1 - y0) / (x1 - x0);
            if (minX > x0) ya = y0 + (minX - x0) * slope;
            if (maxX + 1 < x1) yb = y0 + (maxX + 1 - x0) * slope;
        }
        // From (0, 0) to (100, 50), a box with x 20..39 and y 30..40 passes the range test, but
        // the line runs only from y 10 to 20 there, so it is skipped.
        if ((ya < minY && yb < minY) || (ya >= maxY + 1 && yb >= maxY + 1)) continue;
        if (node->level > 0) {
            if (!SearchLineRec(node->branch[i].child, x0, y0, x1, y1, callback, context)) return false;
        } else if (!callback(node->branch[i].data, context)) {
            return false;
        }
    }
    return true;
}
