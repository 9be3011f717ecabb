// The motion and placement builtins of the calling instance: random
// placement, grid snapping, free-place tests, contact and outside walks,
// bouncing, wrapping, the motion vector, distances, and starting or ending
// a path (Run/Run_Placement, Run/Instance_Script). Without a calling
// instance the movers do nothing and place_snapped and distance_to_point
// answer 0, before any argument is read.
#include "Function/Bind.h"
#include "Function/Function_Motion.h"
#include "Function/Function_MotionPlanning.h"
#include "Run/Instance_Script.h"
#include "Run/Run_Placement.h"

namespace {

using namespace binding;

// The call goes on only with a calling instance; else the result is left.
struct OnSelf {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance* self) { return self != nullptr; }
};
// The same, answering Answer without one.
template <int Answer>
struct OnSelfOr {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance* self)
    {
        if (self) return true;
        RValue_SetReal(result, Answer);
        return false;
    }
};

constexpr int32_t kRandomAttempts = 100;

} // namespace

void Function_Motion_RegisterBuiltins()
{
    Bind<Motion_Random, OnSelf, Self, Int, Int, Fixed<kRandomAttempts>>("move_random", 2, 0);
    Bind<Place_Free, Always, Self, Float, Float>("place_free", 2, 0);
    Bind<Place_Empty, Always, Self, Float, Float>("place_empty", 2, 0);
    Bind<Place_Meeting, Always, Self, Other, Float, Float, Int>("place_meeting", 3, 0);
    Bind<Place_Snapped, OnSelfOr<0>, Self, Real, Real>("place_snapped", 2, 0);
    Bind<Motion_Snap, OnSelf, Self, Float, Float>("move_snap", 2, 0);
    Bind<Motion_TowardsPoint, OnSelf, Self, Float, Float, Float>("move_towards_point", 3, 0);
    Bind<Motion_ContactOrOutside, OnSelf, Self, Float>("move_contact", 1, 0);
    Bind<Motion_Contact, OnSelf, Self, Float, Float, Fixed<false>>("move_contact_solid", 2, 0);
    Bind<Motion_Contact, OnSelf, Self, Float, Float, Fixed<true>>("move_contact_all", 2, 0);
    Bind<Motion_Outside, OnSelf, Self, Float, Float, Fixed<false>>("move_outside_solid", 2, 0);
    Bind<Motion_Outside, OnSelf, Self, Float, Float, Fixed<true>>("move_outside_all", 2, 0);
    Bind<Motion_Bounce, OnSelf, Self, Bool, Fixed<false>>("move_bounce", 1, 0);
    Bind<Motion_Bounce, OnSelf, Self, Bool, Fixed<false>>("move_bounce_solid", 1, 0);
    Bind<Motion_Bounce, OnSelf, Self, Bool, Fixed<true>>("move_bounce_all", 1, 0);
    Bind<Motion_Wrap, OnSelf, Self, Bool, Bool, Float>("move_wrap", 3, 0);
    Bind<Motion_Set, OnSelf, Self, Float, Float>("motion_set", 2, 0);
    Bind<Motion_Add, OnSelf, Self, Float, Float>("motion_add", 2, 0);
    Bind<Instance_PointDistance, OnSelfOr<0>, Self, Real, Real>("distance_to_point", 2, 0);
    Bind<Instance_DistanceToObject, Always, Self, Other, Int>("distance_to_object", 1, 0);
    Bind<Path_StartOnInstance, OnSelf, Self, Int, Float, Int, Bool>("path_start", 4, 0);
    Bind<Path_EndOnInstance, OnSelf, Self>("path_end", 0, 0);
    Function_MotionPlanning_RegisterBuiltins();
}
