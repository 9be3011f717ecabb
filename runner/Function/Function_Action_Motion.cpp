// Motion actions: speeds, directions, positions, snapping, wrapping, contact,
// bouncing and paths, through the motion back ends the motion builtins use.
#include <cstring>

#include "Code/ArgReaders.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Action.h"
#include "Object/Instance.h"
#include "Run/Run_MotionPlanning.h"
#include "Run/Run_Placement.h"
#include "Support/Random.h"


namespace {

float Fa(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

// The target that stands for every instance.
constexpr int32_t kAllInstances = -3;

// The direction of each position of the 3x3 direction text; 4 is the stop.
constexpr float kMoveDirections[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};

} // namespace

// The setting stays in force for the actions that follow, until it is set again.
FUNCTION_BUILTIN(A_SetRelative)
{
    actionRelative = Arg_GetBool(args, 0);
}

FUNCTION_BUILTIN(A_Move)
{
    const char* text = RValue_Kind(&args[0]) == VALUE_STRING ? RValue_GetText(&args[0]) : nullptr;
    // The text must have nine characters, one for each direction, so every pick from 0 to 8 is a
    // valid index. The check comes before the instance test, so a bad argument is reported even
    // without a caller.
    if (!text || std::strlen(text) != 9) {
        Error_ReportRuntime("Wrong argument to action_move().", false);
        return;
    }
    // At least one '1' must be present, or the loop below would never end.
    if (!self || !std::strchr(text, '1')) return;
    const float speed = float(Action_Rel(Arg_GetReal(args, 1), self->m_speed));
    int32_t pick = 0;
    // Picks positions at random until one is marked, which gives the marked directions equal
    // chances. The text "100000000" can only give position 0, direction 225.
    do pick = int32_t(Random_Int(9));
    while (text[pick] != '1');
    // The middle position stops the instance and ignores the speed argument, even a relative one.
    if (pick == 4) {
        self->SetDirection(0);
        self->SetSpeed(0);
        return;
    }
    self->SetDirection(kMoveDirections[pick]);
    self->SetSpeed(speed);
}

FUNCTION_BUILTIN(A_SetMotion)
{
    if (!self) return;
    // The relative form hands direction and speed to AddMotion as one motion, instead of
    // offsetting the two numbers separately.
    if (actionRelative) return self->AddMotion(Fa(args, 0), Fa(args, 1));
    self->SetDirection(Fa(args, 0));
    self->SetSpeed(Fa(args, 1));
}

FUNCTION_BUILTIN(A_SetHSpeed)
{
    if (self) self->SetHSpeed(float(Action_Rel(Arg_GetReal(args, 0), self->m_hspeed)));
}

FUNCTION_BUILTIN(A_SetVSpeed)
{
    if (self) self->SetVSpeed(float(Action_Rel(Arg_GetReal(args, 0), self->m_vspeed)));
}

// Argument 0 is the direction and argument 1 the strength; each is taken against its own current
// value.
FUNCTION_BUILTIN(A_SetGravity)
{
    if (!self) return;
    self->m_gravityDirection = float(Action_Rel(Arg_GetReal(args, 0), self->m_gravityDirection));
    self->m_gravity = float(Action_Rel(Arg_GetReal(args, 1), self->m_gravity));
}

FUNCTION_BUILTIN(A_SetFriction)
{
    if (self) self->m_friction = float(Action_Rel(Arg_GetReal(args, 0), self->m_friction));
}

// Only the target point can be relative; the speed in argument 2 is used as given.
FUNCTION_BUILTIN(A_MovePoint)
{
    if (!self) return;
    Motion_TowardsPoint(self, float(Action_Rel(Arg_GetReal(args, 0), self->m_x)),
                        float(Action_Rel(Arg_GetReal(args, 1), self->m_y)), Fa(args, 2));
}

FUNCTION_BUILTIN(A_MoveTo)
{
    if (!self) return;
    self->SetPosition(float(Action_Rel(Arg_GetReal(args, 0), self->m_x)),
                      float(Action_Rel(Arg_GetReal(args, 1), self->m_y)));
}

// Goes back to the stored start position and pays no attention to the relative flag.
FUNCTION_BUILTIN(A_MoveStart)
{
    if (self) self->SetPosition(self->m_xstart, self->m_ystart);
}

FUNCTION_BUILTIN(A_MoveRandom)
{
    if (self) Motion_Random(self, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 99);
}

FUNCTION_BUILTIN(A_Snap)
{
    if (self) Motion_Snap(self, Fa(args, 0), Fa(args, 1));
}

FUNCTION_BUILTIN(A_Wrap)
{
    const int32_t d = Arg_GetInt32(args, 0);
    // Choice 0 sets the first flag, 1 the second and 2 both. Other numbers set neither.
    if (self) Motion_WrapBySprite(self, d == 0 || d == 2, d == 1 || d == 2);
}

FUNCTION_BUILTIN(A_ReverseXDir)
{
    // The new speed goes through SetHSpeed and not straight into the field, as in the other speed
    // actions.
    if (self) self->SetHSpeed(-self->m_hspeed);
}

FUNCTION_BUILTIN(A_ReverseYDir)
{
    if (self) self->SetVSpeed(-self->m_vspeed);
}

FUNCTION_BUILTIN(A_MoveContact)
{
    if (self) Motion_Contact(self, Fa(args, 0), Fa(args, 1), Arg_GetBool(args, 2));
}

FUNCTION_BUILTIN(A_Bounce)
{
    if (self) Motion_Bounce(self, Arg_GetBool(args, 0), Arg_GetBool(args, 1));
}

FUNCTION_BUILTIN(A_Path)
{
    // The arguments are reordered: argument 2 goes last, and argument 3 is inverted before it is
    // passed, so 0 becomes true.
    if (self) self->StartPath(Arg_GetInt32(args, 0), Fa(args, 1), 1.0f, 0.0f, !Arg_GetBool(args, 3),
                              Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(A_PathEnd)
{
    // Ends the path by starting index -1 at speed 0.
    if (self) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

FUNCTION_BUILTIN(A_PathPosition)
{
    // The relative base is the current path position, so a relative 0.1 at position 0.5 asks for
    // 0.6.
    if (self) self->SetPathPosition(float(Action_Rel(Arg_GetReal(args, 0), self->m_pathPosition)));
}

FUNCTION_BUILTIN(A_PathSpeed)
{
    if (self) self->SetPathSpeed(float(Action_Rel(Arg_GetReal(args, 0), self->m_pathSpeed)));
}

// The motion-planning steps have no back end in this runner yet.
// One motion-planning step towards a point, against every instance.
FUNCTION_BUILTIN(A_LinearStep)
{
    if (!self) return;
    // The target may be relative to the instance, but the step size in argument 2 is not.
    MP_LinearStep(self, float(Action_Rel(Arg_GetReal(args, 0), self->m_x)),
                  float(Action_Rel(Arg_GetReal(args, 1), self->m_y)), Fa(args, 2), kAllInstances,
                  Arg_GetBool(args, 3));
}

FUNCTION_BUILTIN(A_PotentialStep)
{
    // Takes the same arguments as A_LinearStep, except that the last one counts as set only when
    // it is above zero.
    if (!self) return;
    MP_PotentialStep(self, float(Action_Rel(Arg_GetReal(args, 0), self->m_x)),
                     float(Action_Rel(Arg_GetReal(args, 1), self->m_y)), Fa(args, 2), kAllInstances,
                     Arg_GetReal(args, 3) > 0);
}
