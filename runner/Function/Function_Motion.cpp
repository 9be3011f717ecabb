/*
 * Gives scripts the builtins that move the calling instance, test positions for it, measure
 * distances and start or end its path. A wrapper reads the script arguments and hands them with
 * self to the motion, placement or query routine that does the work. The move and path wrappers do
 * nothing when there is no self, and the place tests answer 1 or 0. Registration adds these
 * builtins first and then calls the registrar of the motion planning group.
 */
#include "Function/Function_Motion.h"

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_MotionPlanning.h"
#include "Object/Instance.h"
#include "Run/Run_Placement.h"
#include "Run/Run_Query.h"

namespace {

// Scripts receive a yes or no as the real 1 or 0.
void SetFlag(RValue* result, bool value)
{
    RValue_SetReal(result, value ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_MoveRandom)
{
    // The last value is fixed here; scripts choose only the first two.
    if (self) Motion_Random(self, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 100);
}

FUNCTION_BUILTIN(F_PlaceFree)
{
    SetFlag(result, Place_Free(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)));
}

FUNCTION_BUILTIN(F_PlaceEmpty)
{
    SetFlag(result, Place_Empty(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)));
}

// Turns the special targets into instance ids before the query: -1 becomes the id of self and -2
// that of other. Other values pass through unchanged, and the answer is whether the query found an
// instance.
FUNCTION_BUILTIN(F_PlaceMeeting)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    int32_t target = Arg_GetInt32(args, 2);
    // A target of -4 matches nothing, so it is answered here and never reaches the query.
    if (!self || target == -4) return SetFlag(result, false);
    if (target == -1) target = self->m_id;
    if (target == -2) {
        // With no other instance there is nothing to meet, and reading its id would go through a
        // null pointer.
        if (!other) return SetFlag(result, false);
        target = other->m_id;
    }
    SetFlag(result, Query_InstancePlace(self, x, y, target) != nullptr);
}

// The && keeps Place_Snapped from running without an instance, which then counts as not snapped.
// The steps are read as doubles here, but as floats in move_snap.
FUNCTION_BUILTIN(F_PlaceSnapped)
{
    SetFlag(result, self && Place_Snapped(self, Arg_GetReal(args, 0), Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(F_MoveSnap)
{
    if (self) Motion_Snap(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_MoveTowardsPoint)
{
    if (self) Motion_TowardsPoint(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

// This form takes a single value and has its own routine; the solid and all forms below take two
// and share Motion_Contact.
FUNCTION_BUILTIN(F_MoveContact)
{
    if (self) Motion_ContactOrOutside(self, Arg_GetFloat(args, 0));
}

// The contact, outside and bounce builtins come in pairs that differ only in the last flag: false
// for the solid form, true for the all form. A change to one routine therefore affects both
// builtins.
FUNCTION_BUILTIN(F_MoveContactSolid)
{
    if (self) Motion_Contact(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), false);
}

FUNCTION_BUILTIN(F_MoveContactAll)
{
    if (self) Motion_Contact(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), true);
}

FUNCTION_BUILTIN(F_MoveOutsideSolid)
{
    if (self) Motion_Outside(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), false);
}

FUNCTION_BUILTIN(F_MoveOutsideAll)
{
    if (self) Motion_Outside(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), true);
}

FUNCTION_BUILTIN(F_MoveBounceSolid)
{
    if (self) Motion_Bounce(self, Arg_GetBool(args, 0), false);
}

FUNCTION_BUILTIN(F_MoveBounceAll)
{
    if (self) Motion_Bounce(self, Arg_GetBool(args, 0), true);
}

FUNCTION_BUILTIN(F_MoveWrap)
{
    if (self) Motion_Wrap(self, Arg_GetBool(args, 0), Arg_GetBool(args, 1), Arg_GetFloat(args, 2));
}

FUNCTION_BUILTIN(F_MotionSet)
{
    if (!self) return;
    self->SetDirection(Arg_GetFloat(args, 0));
    self->SetSpeed(Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_MotionAdd)
{
    if (self) self->AddMotion(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

// Without an instance the answer is 0, so 0 alone does not prove that the point was reached.
FUNCTION_BUILTIN(F_DistanceToPoint)
{
    if (!self) return RValue_SetReal(result, 0);
    RValue_SetReal(result, Instance_PointDistance(self, Arg_GetReal(args, 0), Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(F_DistanceToObject)
{
    RValue_SetReal(result, Instance_DistanceToObject(self, other, Arg_GetInt32(args, 0)));
}

// The arguments do not go on in script order: the third is passed last, and the fourth is
// inverted, so true from the script arrives as false. The two constants between them cannot be set
// from this builtin.
FUNCTION_BUILTIN(F_PathStart)
{
    if (self)
        self->StartPath(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), 1.0f, 0.0f, !Arg_GetBool(args, 3),
                        Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_PathEnd)
{
    // Ending a path goes through the same call as starting one, with -1 as the path index, which
    // stands for no path.
    if (self) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

} // namespace

void Function_Motion_RegisterBuiltins()
{
    Builtin_Register("move_random", &F_MoveRandom, 2, 0);
    Builtin_Register("place_free", &F_PlaceFree, 2, 0);
    Builtin_Register("place_empty", &F_PlaceEmpty, 2, 0);
    Builtin_Register("place_meeting", &F_PlaceMeeting, 3, 0);
    Builtin_Register("place_snapped", &F_PlaceSnapped, 2, 0);
    Builtin_Register("move_snap", &F_MoveSnap, 2, 0);
    Builtin_Register("move_towards_point", &F_MoveTowardsPoint, 3, 0);
    Builtin_Register("move_contact", &F_MoveContact, 1, 0);
    Builtin_Register("move_contact_solid", &F_MoveContactSolid, 2, 0);
    Builtin_Register("move_contact_all", &F_MoveContactAll, 2, 0);
    Builtin_Register("move_outside_solid", &F_MoveOutsideSolid, 2, 0);
    Builtin_Register("move_outside_all", &F_MoveOutsideAll, 2, 0);
    // The short name is an alias of move_bounce_solid; both rows point to the same function.
    Builtin_Register("move_bounce", &F_MoveBounceSolid, 1, 0);
    Builtin_Register("move_bounce_solid", &F_MoveBounceSolid, 1, 0);
    Builtin_Register("move_bounce_all", &F_MoveBounceAll, 1, 0);
    Builtin_Register("move_wrap", &F_MoveWrap, 3, 0);
    Builtin_Register("motion_set", &F_MotionSet, 2, 0);
    Builtin_Register("motion_add", &F_MotionAdd, 2, 0);
    Builtin_Register("distance_to_point", &F_DistanceToPoint, 2, 0);
    Builtin_Register("distance_to_object", &F_DistanceToObject, 1, 0);
    Builtin_Register("path_start", &F_PathStart, 4, 0);
    Builtin_Register("path_end", &F_PathEnd, 0, 0);
    Function_MotionPlanning_RegisterBuiltins();
}
