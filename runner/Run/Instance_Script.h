// The instance builtins' own rules, apart from the queries and commands they
// share with the legacy actions: place_meeting's targets, the motion vector
// and starting or ending a path. Targets are read as in Run/Run_Query.h,
// with -1 and -2 naming self and other.
#pragma once
#include <cstdint>

class CInstance;

// Whether self placed at (x, y) meets the target; never for noone (-4),
// without self, or for other when there is none.
bool Place_Meeting(CInstance* self, CInstance* other, float x, float y, int32_t target);

// The motion vector set to, or added to, a direction and speed.
void Motion_Set(CInstance* instance, float direction, float speed);
void Motion_Add(CInstance* instance, float direction, float speed);
// path_start: at scale 1 and orientation 0, relative unless absolute.
void Path_StartOnInstance(CInstance* instance, int32_t path, float speed, int32_t endAction, bool absolute);
void Path_EndOnInstance(CInstance* instance);
