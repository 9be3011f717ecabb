// The instance collision tree: instance bounding boxes in an R-tree, kept up
// to date through two intrusive lists of instances: the bounds-refresh list
// (boxes to recompute before the tree is used) and the collision-check list
// (instances the collision phase searches the tree with). Main thread only.
#pragma once
#include <cstdint>

#include "Object/RTree.h"

class CInstance;

// The tree; null until the first instance is registered or after it is
// dropped.
RTree* RTree_InstanceTree();

// The collision tree option of the game.
bool Collision_TreeEnabled();
// Bounding boxes round to nearest (ties to even) unless the tree option is
// on and the rounded-bounds option is off; then they truncate.
bool Collision_RoundsBounds();

// The tree key of an instance: its box with min and max ordered.
RTreeRect RTree_InstanceRect(const CInstance* instance);

// With the tree option on: the instance goes to the front of the
// bounds-refresh list and of the collision-check list.
void RTree_MarkInstanceDirty(CInstance* instance);
void RTree_MarkForCollisionCheck(CInstance* instance);
// At creation: the tree is made when there is none, the box computed into
// it and the instance marked for a collision check.
void RTree_RegisterInstance(CInstance* instance);
// The box of the instance changed from oldBox: its entry moves.
void RTree_UpdateInstance(CInstance* instance, const RTreeRect& oldBox);
// From the instance destructor: out of the tree and both lists.
void RTree_RemoveInstance(CInstance* instance);
// Recomputes the box of every instance on the bounds-refresh list.
void RTree_RefreshBounds();
// A new tree from the current room's active instances.
void RTree_Rebuild();
// Deletes the tree and empties both lists.
void RTree_Free();
// Deletes the tree alone; the lists stay for the rebuild that follows.
void RTree_DeleteTree();
// The level of the tree's root; -1 without a tree.
int32_t RTree_RootLevel();

// The collision-check list, front to back; unlinking the instances it yields
// is the caller's business.
CInstance* RTree_CheckListFirst();
void RTree_UnlinkCheck(CInstance* instance);
