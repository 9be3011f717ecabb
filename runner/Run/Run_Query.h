// Instance queries of the current room: which instance of a target covers a
// point, meets a rectangle, an ellipse, a line or an instance placed
// elsewhere, which is nearest or furthest, how many there are. A target is
// -3 (every instance of the room), an object index 0 .. 99999 (its
// instances and its descendants'), or an instance id from 100000; other
// values find nothing. Destroyed and deactivated instances are never found.
// Results are null when nothing is found.
#pragma once
#include <cstdint>

class CInstance;

enum QuerySource : int32_t {
    Query_Nothing = 0,  // an object that does not exist: nothing is found
    Query_Scan = 1,
    Query_Tree = 2,
};

// Tree or scan for the rectangle, line and placement queries: ids, the tree
// option off or no tree mean a scan; -3 the tree; an object with fewer
// instances than the tree's root level a scan, else the tree.
QuerySource Query_Choose(int32_t target);

CInstance* Query_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notme);
CInstance* Query_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notme);
CInstance* Query_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                  bool precise, bool notme);
CInstance* Query_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                               bool precise, bool notme);
// The first instance of the target that collides with self moved to (x, y);
// self is moved back afterwards.
CInstance* Query_InstancePlace(CInstance* self, float x, float y, int32_t target);
// Always precise.
CInstance* Query_InstancePosition(float x, float y, int32_t target);
// By squared distance to the instance's position; ties keep the first
// instance met. An id target gives null.
CInstance* Query_InstanceNearest(float x, float y, int32_t target);
CInstance* Query_InstanceFurthest(float x, float y, int32_t target);
// -3: live instances of the room; an id: 1 when live; an object: the live
// instances of its list plus the live instances changed into exactly that
// object during this phase.
int32_t Query_InstanceNumber(int32_t target);
bool Query_PositionOccupied(float x, float y, int32_t target);
// Destroys (or changes into the object) every instance of the room's
// active list that covers the point, precisely.
void Query_PositionDestroy(float x, float y);
void Query_PositionChange(float x, float y, int32_t objectIndex, bool perform);
// position_meeting: -1 and -2 name self and other; with the tree, the
// integer point is searched in it.
bool Instance_PositionMeeting(CInstance* self, CInstance* other, float x, float y, int32_t target);

// Whether the instance belongs to the target as the tree filters see it:
// -3 any; an object index its own object or an ancestor; an id that id.
bool Query_InstanceMatchesTarget(const CInstance* instance, int32_t target);
