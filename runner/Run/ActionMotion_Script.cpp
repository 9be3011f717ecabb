/*
 * Carries out the motion actions as setter calls, field writes and path or planning calls on one
 * instance. Amounts that may be relative go through Action_Relative together with the instance's
 * present value, and the result is what gets stored. A direction text has to pass
 * ActionMotion_DirectionsValid and then ActionMotion_DirectionsMarked before ActionMotion_Move,
 * which checks neither condition itself.
 */
#include "Run/ActionMotion_Script.h"

#include <cstring>

#include "Debug/Error_Report.h"
#include "Object/Action_Relative.h"
#include "Object/Instance.h"
#include "Run/Run_MotionPlanning.h"
#include "Run/Run_Placement.h"
#include "Support/Random.h"

namespace {

// The target that stands for every instance.
constexpr int32_t kAllInstances = -3;

// The direction of each place of the 3 x 3 direction text; 4 is the stop.
constexpr float kMoveDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

} // namespace

bool ActionMotion_DirectionsValid(const char* directions)
{
    // Only the length is tested; characters other than '1' simply count as unmarked later.
    if (directions && std::strlen(directions) == 9) return true;
    Error_ReportRuntime("Wrong argument to action_move().", false);
    return false;
}

bool ActionMotion_DirectionsMarked(const char* directions)
{
    // Needs a non-null text, as strchr reads it unchecked.
    return std::strchr(directions, '1') != nullptr;
}

void ActionMotion_Move(CInstance* self, const char* directions, double speed)
{
    // Taken before the setters below run, so a relative amount builds on the speed the instance
    // had on entry.
    const float amount = float(Action_Relative(speed, self->m_speed));
    int32_t pick = 0;
    // Draws again until a marked place comes up, so the number of random draws varies, and a text
    // without any '1' would never leave the loop. With "000010001" only 4 (stop) and 8 (direction
    // 45) can end it.
    do pick = int32_t(Random_Int(9));
    while (directions[pick] != '1');
    // The stop ignores the amount, relative or not, and also turns the direction back to 0.
    if (pick == 4) {
        self->SetDirection(0);
        self->SetSpeed(0);
        return;
    }
    self->SetDirection(kMoveDirections[pick]);
    self->SetSpeed(amount);
}

void ActionMotion_SetMotion(CInstance* self, float direction, float speed)
{
    // A relative motion is combined with the current one as a whole, not by adding direction and
    // speed separately.
    if (Action_IsRelative()) return self->AddMotion(direction, speed);
    self->SetDirection(direction);
    self->SetSpeed(speed);
}

void ActionMotion_SetHSpeed(CInstance* self, double hspeed)
{
    self->SetHSpeed(float(Action_Relative(hspeed, self->m_hspeed)));
}

void ActionMotion_SetVSpeed(CInstance* self, double vspeed)
{
    self->SetVSpeed(float(Action_Relative(vspeed, self->m_vspeed)));
}

void ActionMotion_SetGravity(CInstance* self, double direction, double amount)
{
    // Direction and strength are each offset on their own: while relative, 90 on a gravity
    // direction of 180 gives 270.
    self->m_gravityDirection = float(Action_Relative(direction, self->m_gravityDirection));
    self->m_gravity = float(Action_Relative(amount, self->m_gravity));
}

void ActionMotion_SetFriction(CInstance* self, double friction)
{
    self->m_friction = float(Action_Relative(friction, self->m_friction));
}

void ActionMotion_MoveTo(CInstance* self, float x, float y)
{
    self->SetPosition(x, y);
}

void ActionMotion_MoveStart(CInstance* self)
{
    self->SetPosition(self->m_xstart, self->m_ystart);
}

void ActionMotion_Wrap(CInstance* self, int32_t direction)
{
    // A direction other than 0, 1 or 2 passes false for both axes.
    if (self) Motion_WrapBySprite(self, direction == 0 || direction == 2, direction == 1 || direction == 2);
}

void ActionMotion_ReverseX(CInstance* self)
{
    self->SetHSpeed(-self->m_hspeed);
}

void ActionMotion_ReverseY(CInstance* self)
{
    self->SetVSpeed(-self->m_vspeed);
}

void ActionMotion_StartPath(CInstance* self, int32_t path, float speed, int32_t endAction, bool absolute)
{
    // StartPath takes the opposite flag, hence the negation of absolute.
    self->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void ActionMotion_EndPath(CInstance* self)
{
    // Ending a path is a start with path -1 and speed 0.
    self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

void ActionMotion_SetPathPosition(CInstance* self, double position)
{
    self->SetPathPosition(float(Action_Relative(position, self->m_pathPosition)));
}

void ActionMotion_SetPathSpeed(CInstance* self, double speed)
{
    self->SetPathSpeed(float(Action_Relative(speed, self->m_pathSpeed)));
}

void ActionMotion_LinearStep(CInstance* self, float x, float y, float speed, bool checkAll)
{
    MP_LinearStep(self, x, y, speed, kAllInstances, checkAll);
}

void ActionMotion_PotentialStep(CInstance* self, float x, float y, float speed, bool checkAll)
{
    MP_PotentialStep(self, x, y, speed, kAllInstances, checkAll);
}
