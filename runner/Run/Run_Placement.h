// Moving an instance by rule rather than by speed: free-place tests, grid
// snapping, walking to contact with or out of other instances, bouncing,
// wrapping around the room, random placement and box distances. Shared by
// the motion builtins and the legacy actions.
#pragma once
#include <cstdint>

class CInstance;

// Whether the instance placed at (x, y) meets no solid instance (Free) or
// no instance at all (Empty); the instance is put back afterwards.
bool Place_Free(CInstance* instance, float x, float y);
bool Place_Empty(CInstance* instance, float x, float y);
// Whether x and y lie on the grid (a size of 0 or less is not checked).
bool Place_Snapped(const CInstance* instance, double hsnap, double vsnap);

void Motion_Snap(CInstance* instance, float hsnap, float vsnap);
// Up to that many attempts at a random free position in the room, on the
// grid when the snap sizes are positive.
void Motion_Random(CInstance* instance, int32_t hsnap, int32_t vsnap, int32_t attempts);
void Motion_TowardsPoint(CInstance* instance, float x, float y, float speed);
// Walks one pixel at a time in the direction while the next position stays
// free, at most maxDistance steps (1000 for 0 or less).
void Motion_Contact(CInstance* instance, float direction, float maxDistance, bool all);
// Walks in the direction while the current position is not free.
void Motion_Outside(CInstance* instance, float direction, float maxDistance, bool all);
// move_contact: contact when free of solids, else out of them.
void Motion_ContactOrOutside(CInstance* instance, float direction);
void Motion_Bounce(CInstance* instance, bool advanced, bool all);
// Wraps around the room with the margin beyond its edges.
void Motion_Wrap(CInstance* instance, bool horizontal, bool vertical, float margin);
// Wraps by the sprite's scaled size, in the direction of motion only.
void Motion_WrapBySprite(CInstance* instance, bool horizontal, bool vertical);

// The distance between the bounding boxes (0 when they touch or overlap);
// 1,000,000 when either is missing, the same instance, destroyed or
// deactivated.
float Instance_BoxDistance(CInstance* a, CInstance* b);
// From the instance's bounding box to the point (0 inside).
double Instance_PointDistance(CInstance* instance, double x, double y);
// The smallest box distance to the live instances of the target;
// 1,000,000 when there is none.
double Instance_DistanceToObject(CInstance* self, CInstance* other, int32_t target);
