// The instance builtins' own rules, apart from the queries and commands they
// share with the legacy actions: finding the nth instance of a target,
// existence and counts that name self and other, the room's active list by
// position, copying the calling instance, destroying a target, the circle
// and point forms of the collision queries, place_meeting's targets, the
// motion vector and starting or ending a path. Targets are read as in
// Run/Run_Query.h, with -1 and -2 naming self and other.
#pragma once
#include <cstdint>

class CInstance;

// The nth (from 0) live instance of the target, null when there are fewer.
CInstance* Query_InstanceFind(int32_t n, int32_t target, CInstance* self, CInstance* other);
bool Instance_Exists(CInstance* self, CInstance* other, int32_t target);
// -1 and -2: 1 when self (other) is live, else 0; otherwise as
// Query_InstanceNumber.
int32_t Instance_CountTarget(CInstance* self, CInstance* other, int32_t target);
// The instance at that place of the room's active list, null outside it.
CInstance* Query_ActiveInstanceAt(int32_t n);
// The first instance of the target covering the circle's bounding ellipse.
CInstance* Query_CollisionCircle(CInstance* self, float x, float y, float radius, int32_t target, bool precise,
                                 bool notme);
// No instance at all covers the point.
bool Query_PositionEmpty(float x, float y);

// A copy of the instance in the current room, with the copied box; with
// perform, its PreCreate and Create events run. The copy's id, or noone
// (-4) without an instance or a room.
int32_t Instance_CopySelf(CInstance* self, bool perform);
// Destroys every live instance of the target, with or without the Destroy
// event.
void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target, bool runEvents);

// Whether self placed at (x, y) meets the target; never for noone (-4),
// without self, or for other when there is none.
bool Place_Meeting(CInstance* self, CInstance* other, float x, float y, int32_t target);

// The motion vector set to, or added to, a direction and speed.
void Motion_Set(CInstance* instance, float direction, float speed);
void Motion_Add(CInstance* instance, float direction, float speed);
// path_start: at scale 1 and orientation 0, relative unless absolute.
void Path_StartOnInstance(CInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute);
void Path_EndOnInstance(CInstance* instance);

// The instance's alarm n; alarms outside 0 to 11 are ignored by the instance
// (and read as -1), as is every alarm without an instance.
void Alarm_SetOn(CInstance* instance, int32_t n, int32_t steps);
int32_t Alarm_GetOf(CInstance* instance, int32_t n);
