// A two-dimensional R-tree over instance bounding boxes: integer rectangles
// with inclusive edges, at most 6 and at least 2 branches a node (the root
// excepted), the quadratic split. Nodes come from a pool of fixed-size
// blocks and go back to its free list, so a search allocates nothing.
#pragma once
#include <cstdint>
#include <vector>

class CInstance;

struct RTreeRect {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

constexpr int32_t RTREE_MAX_BRANCHES = 6;
constexpr int32_t RTREE_MIN_BRANCHES = 2;

struct RTreeNode;

struct RTreeBranch {
    RTreeRect rect;
    RTreeNode* child = nullptr;  // inner nodes
    CInstance* data = nullptr;   // leaves
};

struct RTreeNode {
    int32_t count = 0;
    int32_t level = -1;  // 0 leaf, higher above; -1 while not placed
    RTreeBranch branch[RTREE_MAX_BRANCHES];
};

// Called for every leaf entry a search finds; false stops the search.
using RTreeCallback = bool (*)(CInstance* instance, void* context);

class RTree {
public:
    explicit RTree(int32_t nodesPerBlock = 1024);
    virtual ~RTree();
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const RTreeRect& rect, CInstance* instance);
    // Removes the entry of that instance found under rect (the entry's own
    // rectangle is not compared). True when it was not found.
    bool Remove(const RTreeRect& rect, CInstance* instance);
    // Visits every leaf entry that overlaps rect (edges inclusive); the
    // number visited.
    int32_t Search(const RTreeRect& rect, RTreeCallback callback, void* context) const;
    // Visits the leaf entries whose boxes (each covering max + 1 exclusive)
    // the line from (x0, y0) to (x1, y1) crosses; x0 <= x1. Stops when the
    // callback returns false.
    void SearchLine(float x0, float y0, float x1, float y1, RTreeCallback callback, void* context) const;

    // The level of the root node (0 while the root is a leaf).
    int32_t RootLevel() const { return m_root->level; }
    // The cover rectangle of the root's branches.
    RTreeRect RootCover() const;
    const RTreeNode* Root() const { return m_root; }

private:
    RTreeNode* AllocNode();
    void FreeNode(RTreeNode* node);
    bool InsertRec(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode, int32_t level);
    void InsertAtLevel(const RTreeBranch& branch, int32_t level);
    bool AddBranch(const RTreeBranch& branch, RTreeNode* node, RTreeNode** newNode);
    void Split(RTreeNode* node, const RTreeBranch& branch, RTreeNode** newNode);
    bool RemoveRec(const RTreeRect& rect, CInstance* instance, RTreeNode* node, std::vector<RTreeNode*>& reinsert);
    bool SearchRec(const RTreeNode* node, const RTreeRect& rect, RTreeCallback callback, void* context,
                   int32_t* found) const;
    bool SearchLineRec(const RTreeNode* node, float x0, float y0, float x1, float y1, RTreeCallback callback,
                       void* context) const;

    int32_t m_blockSize;
    std::vector<RTreeNode*> m_blocks;
    int32_t m_usedInLastBlock;
    RTreeNode* m_freeList = nullptr;
    RTreeNode* m_root = nullptr;
};
