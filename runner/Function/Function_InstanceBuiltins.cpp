/*
 * Gives scripts their calls for finding, creating, copying and destroying instances and for
 * testing places. The handlers are mostly thin: they read the arguments, pass them to the query,
 * instance or room code, and turn the answer into a script value through a few small helpers.
 * Lookups by target walk an iterator that is given self and other, and skip instances that are no
 * longer live. Some of the work sits in plain functions after the handlers, so C++ code can use it
 * without a result slot. Registration reads g_NewerFormat, which must be settled before it runs.
 */
#include "Function/Function_InstanceBuiltins.h"

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueConvert.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Room/GameRoom.h"
#include "Run/Run_Command.h"
#include "Run/Run_Query.h"

namespace {

// The answer of a lookup that found nothing. instance_create and instance_create_depth answer -1
// instead, so the two values must not be mixed up.
constexpr double kNoone = -4.0;

// Always gives a number, even in script object mode; SetCreated is the one that can hand out the
// instance itself.
void SetId(RValue* result, const CInstance* inst)
{
    RValue_SetReal(result, inst ? double(inst->m_id) : kNoone);
}

// In script object mode the instance itself; else its id (missing: the
// given value).
void SetCreated(RValue* result, CInstance* inst, double missing)
{
    // Both conditions are needed: without an instance the result stays numeric in either mode, so
    // a script can compare it with the missing value.
    if (inst && ScriptObjectMode) {
        result->pObj = inst;
        result->flags = 0;
        result->kind = VALUE_OBJECT;
        return;
    }
    RValue_SetReal(result, inst ? double(inst->m_id) : missing);
}

// Gives a value of the boolean kind. instance_exists and position_empty answer with the reals 1
// and 0 instead, so changing helpers would change the type a script sees.
void SetBool(RValue* result, bool value)
{
    result->val = value ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

FUNCTION_BUILTIN(F_CollisionPoint)
{
    SetId(result, Query_CollisionPoint(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2),
                                       Arg_GetBool(args, 3), Arg_GetBool(args, 4)));
}

FUNCTION_BUILTIN(F_CollisionRectangle)
{
    SetId(result, Query_CollisionRectangle(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                           Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetInt32(args, 4),
                                           Arg_GetBool(args, 5), Arg_GetBool(args, 6)));
}

// A circle is tested as the ellipse in its bounding box: centre (100, 50) with radius 10 becomes
// the box from (90, 40) to (110, 60).
FUNCTION_BUILTIN(F_CollisionCircle)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), r = Arg_GetFloat(args, 2);
    SetId(result, Query_CollisionEllipse(self, x - r, y - r, x + r, y + r, Arg_GetInt32(args, 3),
                                         Arg_GetBool(args, 4), Arg_GetBool(args, 5)));
}

FUNCTION_BUILTIN(F_CollisionEllipse)
{
    SetId(result, Query_CollisionEllipse(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                         Arg_GetFloat(args, 3), Arg_GetInt32(args, 4), Arg_GetBool(args, 5),
                                         Arg_GetBool(args, 6)));
}

FUNCTION_BUILTIN(F_CollisionLine)
{
    SetId(result, Query_CollisionLine(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                      Arg_GetFloat(args, 3), Arg_GetInt32(args, 4), Arg_GetBool(args, 5),
                                      Arg_GetBool(args, 6)));
}

// Finds the n-th live instance of the target, counting from 0. With A live, B dead, C live and n =
// 1, A raises the counter to 0, B is passed over, and C raises it to 1 and is returned. A negative
// n matches nothing, so the walk runs to its end and gives -4.
FUNCTION_BUILTIN(F_InstanceFind)
{
    const int32_t n = Arg_GetInt32(args, 1);
    int32_t counter = -1;
    for (CInstanceIterator it(Arg_GetInt32(args, 0), self, other, false); it.Current(); it.Next()) {
        CInstance* inst = it.Current();
        if (!inst->IsLive()) continue;
        if (++counter == n) {
            SetCreated(result, inst, kNoone);
            return;
        }
    }
    RValue_SetReal(result, kNoone);
}

FUNCTION_BUILTIN(F_InstanceExists)
{
    RValue_SetReal(result, Instance_Exists(self, other, Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_InstanceNumber)
{
    RValue_SetReal(result, double(Instance_CountTarget(self, other, Arg_GetInt32(args, 0))));
}

// This query, like the nearest and furthest ones below, is not given self, so it cannot treat the
// calling instance differently from others.
FUNCTION_BUILTIN(F_InstancePosition)
{
    SetId(result, Query_InstancePosition(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_InstanceNearest)
{
    SetId(result, Query_InstanceNearest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_InstanceFurthest)
{
    SetId(result, Query_InstanceFurthest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_InstancePlace)
{
    SetId(result, Query_InstancePlace(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_InstanceCreate)
{
    SetCreated(result, Instance_Create(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)), -1.0);
}

FUNCTION_BUILTIN(F_InstanceCreateDepth)
{
    SetCreated(result,
               Instance_CreateDepth(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2),
                                    Arg_GetInt32(args, 3)),
               -1.0);
}

// The third argument chooses the layer: a string is taken as its name, anything else as its
// numeric id. Failure gives -4 here, not the -1 of the other two creators.
FUNCTION_BUILTIN(F_InstanceCreateLayer)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t object = Arg_GetInt32(args, 3);
    CInstance* inst = RValue_Kind(&args[2]) == VALUE_STRING
                          ? Instance_CreateOnLayerName(x, y, RValue_GetText(&args[2]), object)
                          : Instance_CreateOnLayerId(x, y, Arg_GetInt32(args, 2), object);
    SetCreated(result, inst, kNoone);
}

// Makes a new instance of the same object at the caller's place, then copies the caller's state
// over it. Without a caller or a room it answers -4.
FUNCTION_BUILTIN(F_InstanceCopy)
{
    if (!self || !Run_Room) {
        RValue_SetReal(result, kNoone);
        return;
    }
    CInstance* copy = Run_Room->CreateInstance(self->m_x, self->m_y, self->m_objectIndex);
    // The id given at creation is kept aside and put back after CopyFrom, because two instances
    // must not share one id.
    const int32_t id = copy->m_id;
    copy->CopyFrom(self, true);
    copy->m_id = id;
    // The copy's entry in the collision tree follows the copied box.
    copy->MarkBoundsDirty();
    // Done after the copy, so the queues are ordered by the copied state and not by the state at
    // creation.
    Queue_Reorder(copy);
    if (Arg_GetBool(args, 0)) {
        // Runs only when the script asks for it, event 14 before event 0, with the copy as both
        // self and other. By now its id, bounds and queue place are settled, so event code meets a
        // finished instance.
        Event_PerformSelf(copy, copy, 14, 0);
        Event_PerformSelf(copy, copy, 0, 0);
    }
    // Uses the saved number instead of reading through the pointer, since the events just run may
    // have acted on the copy. The answer is an id even in script object mode.
    RValue_SetReal(result, double(id));
}

FUNCTION_BUILTIN(F_InstanceChange)
{
    Instance_ChangeObject(self, Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

FUNCTION_BUILTIN(F_InstanceDestroy)
{
    instance_destroy_direct(self, other, argc, args);
}

FUNCTION_BUILTIN(F_InstanceSprite)
{
    Instance_SetSprite(self, Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_PositionEmpty)
{
    // The query tells whether the place is occupied, so its answer is turned round: occupied gives
    // 0, free gives 1.
    RValue_SetReal(result, Query_PositionOccupied(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), -3) ? 0.0 : 1.0);
}

FUNCTION_BUILTIN(F_PositionMeeting)
{
    SetBool(result, Instance_PositionMeeting(self, other, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                             Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_PositionDestroy)
{
    Query_PositionDestroy(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_PositionChange)
{
    Query_PositionChange(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), Arg_GetBool(args, 3));
}

// Takes the n-th instance of the room's active list. A missing room, a negative n or an n at or
// past the count gives -4.
FUNCTION_BUILTIN(F_InstanceIdGet)
{
    const int32_t n = Arg_GetInt32(args, 0);
    CInstance* inst = nullptr;
    if (Run_Room && n >= 0 && n < Run_Room->activeInstances.count) {
        inst = Run_Room->activeInstances.head;
        // Follows n links from the head, so n = 2 reaches the third instance and the cost grows
        // with n. The null test ends the walk should the list be shorter than its count.
        for (int32_t i = 0; i < n && inst; ++i) inst = inst->m_roomNext;
    }
    SetId(result, inst);
}

} // namespace

bool Instance_Exists(CInstance* self, CInstance* other, int32_t target)
{
    // Stops at the first live match; targets whose instances are all dead count as not existing.
    for (CInstanceIterator it(target, self, other, false); it.Current(); it.Next())
        if (it.Current()->IsLive()) return true;
    return false;
}

int32_t Instance_CountTarget(CInstance* self, CInstance* other, int32_t target)
{
    // Targets -1 and -2 mean self and other, and are settled here because Query_InstanceNumber is
    // given neither. Each counts as 1 when present and live, else 0.
    if (target == -1 || target == -2) {
        const CInstance* inst = target == -1 ? self : other;
        return inst && inst->IsLive() ? 1 : 0;
    }
    return Query_InstanceNumber(target);
}

int32_t Instance_CreateAt(float x, float y, int32_t objectIndex)
{
    CInstance* inst = Instance_Create(x, y, objectIndex);
    return inst ? inst->m_id : -1;
}

// Both arguments are optional: with none, the target is -1, the calling instance, and its events
// run. A second argument that converts to false destroys without them.
void instance_destroy_direct(CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    const int32_t target = argc > 0 ? Arg_GetInt32(args, 0) : -1;
    const bool runEvents = argc > 1 ? RValue_ToBool(&args[1]) : true;
    for (CInstanceIterator it(target, self, other, false); it.Current(); it.Next()) {
        CInstance* inst = it.Current();
        // Tested at each step because events run for one instance may already have destroyed a
        // later one.
        if (inst->IsLive()) Instance_Destroy(inst, runEvents);
    }
}

// The counts must cover the highest argument a handler reads: F_CollisionRectangle reads args[0]
// to args[6], so it is registered with 7.
void Function_Instance_RegisterInstanceBuiltins()
{
    Builtin_Register("collision_point", &F_CollisionPoint, 5, 0);
    Builtin_Register("collision_rectangle", &F_CollisionRectangle, 7, 0);
    Builtin_Register("collision_circle", &F_CollisionCircle, 6, 0);
    Builtin_Register("collision_ellipse", &F_CollisionEllipse, 7, 0);
    Builtin_Register("collision_line", &F_CollisionLine, 7, 0);
    Builtin_Register("instance_find", &F_InstanceFind, 2, 0);
    Builtin_Register("instance_exists", &F_InstanceExists, 1, 0);
    Builtin_Register("instance_number", &F_InstanceNumber, 1, 0);
    Builtin_Register("instance_position", &F_InstancePosition, 3, 0);
    Builtin_Register("instance_nearest", &F_InstanceNearest, 3, 0);
    Builtin_Register("instance_furthest", &F_InstanceFurthest, 3, 0);
    Builtin_Register("instance_place", &F_InstancePlace, 3, 0);
    // Games of the layer format create through depth or layer only.
    if (!g_NewerFormat) Builtin_Register("instance_create", &F_InstanceCreate, 3, 0);
    Builtin_Register("instance_create_depth", &F_InstanceCreateDepth, 4, 0);
    Builtin_Register("instance_create_layer", &F_InstanceCreateLayer, 4, 0);
    Builtin_Register("instance_copy", &F_InstanceCopy, 1, 0);
    Builtin_Register("instance_change", &F_InstanceChange, 2, 0);
    // The count is open (-1) because instance_destroy_direct fills in its own defaults.
    Builtin_Register("instance_destroy", &F_InstanceDestroy, -1, 0);
    Builtin_Register("instance_sprite", &F_InstanceSprite, 1, 0);
    Builtin_Register("position_empty", &F_PositionEmpty, 2, 0);
    Builtin_Register("position_meeting", &F_PositionMeeting, 3, 0);
    Builtin_Register("position_destroy", &F_PositionDestroy, 2, 0);
    Builtin_Register("position_change", &F_PositionChange, 4, 0);
    Builtin_Register("instance_id_get", &F_InstanceIdGet, 1, 0);
    Builtin_Register("instance_deactivate_all", &F_InstanceDeactivateAll, 1, 0);
    Builtin_Register("instance_deactivate_object", &F_InstanceDeactivateObject, 1, 0);
    Builtin_Register("instance_deactivate_region", &F_InstanceDeactivateRegion, 6, 0);
    Builtin_Register("instance_activate_all", &F_InstanceActivateAll, 0, 0);
    Builtin_Register("instance_activate_object", &F_InstanceActivateObject, 1, 0);
    Builtin_Register("instance_activate_region", &F_InstanceActivateRegion, 5, 0);
    Builtin_Register("instance_deactivate_region_special", &F_InstanceDeactivateRegionSpecial, 8, 0);
}
