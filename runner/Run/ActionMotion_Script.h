// What the motion actions do to the calling instance. Values that the
// relative switch adds to the instance's own (speeds, gravity, friction, the
// path's place and speed) are given as the script passed them; positions
// come already made relative to the instance.
#pragma once
#include <cstdint>

class CInstance;

// Whether a direction text is nine characters of a 3 x 3 grid (reported
// when not); whether it marks any place with '1'.
bool ActionMotion_DirectionsValid(const char* directions);
bool ActionMotion_DirectionsMarked(const char* directions);
// Starts moving at the speed in one of the marked directions, at random;
// the middle place stops.
void ActionMotion_Move(CInstance* self, const char* directions, double speed);
// Direction and speed; while relative, the motion is added to the current.
void ActionMotion_SetMotion(CInstance* self, float direction, float speed);
void ActionMotion_SetHSpeed(CInstance* self, double hspeed);
void ActionMotion_SetVSpeed(CInstance* self, double vspeed);
void ActionMotion_SetGravity(CInstance* self, double direction, double amount);
void ActionMotion_SetFriction(CInstance* self, double friction);
void ActionMotion_MoveTo(CInstance* self, float x, float y);
void ActionMotion_MoveStart(CInstance* self);
// 0 wraps left and right, 1 up and down, 2 both; nothing without an instance.
void ActionMotion_Wrap(CInstance* self, int32_t direction);
void ActionMotion_ReverseX(CInstance* self);
void ActionMotion_ReverseY(CInstance* self);
// Follows the path from its start (absolute) or from where it stands.
void ActionMotion_StartPath(CInstance* self, int32_t path, float speed, int32_t endAction, bool absolute);
void ActionMotion_EndPath(CInstance* self);
void ActionMotion_SetPathPosition(CInstance* self, double position);
void ActionMotion_SetPathSpeed(CInstance* self, double speed);
// One planning step towards the point, avoiding every instance (only the
// solid ones unless checkAll).
void ActionMotion_LinearStep(CInstance* self, float x, float y, float speed, bool checkAll);
void ActionMotion_PotentialStep(CInstance* self, float x, float y, float speed, bool checkAll);
