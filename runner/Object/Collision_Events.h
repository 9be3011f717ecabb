// The collision phase of the step: events (4, object) for every pair of
// instances that meet. With the collision tree option on, only instances on
// the collision-check list are searched against the tree; with it off,
// every object pair with a collision handler is tested instance by instance.
#pragma once
#include <cstdint>

class CInstance;

void Collision_RunEvents();
// The pair response: when s and t collide (precisely), solid pairs move back
// to their previous positions, both collision events run, and a solid pair
// then takes one motion step and moves back again when still colliding.
void Collision_PairResponse(CInstance* s, CInstance* t);
// The first half of the tree phase: refreshes the boxes, searches the tree
// with every instance of the collision-check list and fills the pair list;
// the number of pairs.
int32_t Collision_FindTreePairs();
// The pairs of the last tree phase, in the order found.
int32_t Collision_PairCount();
CInstance* Collision_PairAt(int32_t index, bool second);
