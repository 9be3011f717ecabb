// The instance builtins: collision queries, finding, counting, creating,
// copying, changing and destroying instances, point tests, and deactivating
// and activating them (Run/Run_Query, Run/Run_Command, Run/Instance_Script,
// Run/Instance_Activation). An instance found by a query is answered as its
// id, noone (-4) when there is none; one created or found by instance_find is
// the instance itself in script object mode. Creating, copying, changing and
// destroying run the instances' events inside the module's functions, so
// each is one call here.
#include <tuple>

#include "Archive/GameHeader.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueConvert.h"
#include "Function/Bind.h"
#include "Function/Function_InstanceBuiltins.h"
#include "Object/Instance.h"
#include "Room/GameRoom.h"
#include "Run/Instance_Activation.h"
#include "Run/Instance_Script.h"
#include "Run/Run_Command.h"
#include "Run/Run_Query.h"

namespace {

constexpr double kNoone = -4.0;

// An instance the script sees as itself in script object mode, else as its
// id; Missing when there is none.
template <int Missing>
struct Made {
    CInstance* instance;
};
void SetMade(RValue* result, CInstance* inst, double missing)
{
    if (inst && ScriptObjectMode()) {
        result->pObj = inst;
        result->flags = 0;
        result->kind = VALUE_OBJECT;
        return;
    }
    RValue_SetReal(result, inst ? double(inst->m_id) : missing);
}

} // namespace

namespace binding {

// A found instance: its id, noone without one.
template <>
inline void Answer<CInstance*>(RValue* result, CInstance* inst)
{
    RValue_SetReal(result, inst ? double(inst->m_id) : kNoone);
}
template <>
inline void Answer<Made<-1>>(RValue* result, Made<-1> made)
{
    SetMade(result, made.instance, -1.0);
}
template <>
inline void Answer<Made<-4>>(RValue* result, Made<-4> made)
{
    SetMade(result, made.instance, kNoone);
}
} // namespace binding

namespace {

using namespace binding;

// instance_copy copies the calling instance in the current room; without
// either the answer is noone and the flag is not read.
struct Copies {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance* self)
    {
        if (self && Room_Current()) return true;
        RValue_SetReal(result, kNoone);
        return false;
    }
};
// instance_destroy's second argument, as a truth value; true when absent.
struct RunsEvents {
    static constexpr bool kTakesArgument = true;
    static bool Read(const RValue* args, int index, int32_t argc)
    {
        // The call's arguments are its own; the reading changes none of them.
        return index < argc ? RValue_ToBool(const_cast<RValue*>(&args[index])) : true;
    }
};

// Stays hand-written: the kind of the layer argument picks a name or an id, and
// a layer id is read only after the object.
FUNCTION_BUILTIN(F_InstanceCreateLayer)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t object = Arg_GetInt32(args, 3);
    CInstance* inst = RValue_Kind(&args[2]) == VALUE_STRING
                          ? Instance_CreateOnLayerName(x, y, RValue_GetText(&args[2]), object)
                          : Instance_CreateOnLayerId(x, y, Arg_GetInt32(args, 2), object);
    SetMade(result, inst, kNoone);
}

} // namespace

void Function_Instance_RegisterInstanceBuiltins()
{
    Bind<Query_CollisionPoint, Always, Self, Float, Float, Int, Bool, Bool>("collision_point", 5, 0);
    Bind<Query_CollisionRectangle, Always, Self, Float, Float, Float, Float, Int, Bool, Bool>("collision_rectangle",
                                                                                              7, 0);
    Bind<Query_CollisionCircle, Always, Self, Float, Float, Float, Int, Bool, Bool>("collision_circle", 6, 0);
    Bind<Query_CollisionEllipse, Always, Self, Float, Float, Float, Float, Int, Bool, Bool>("collision_ellipse", 7,
                                                                                            0);
    Bind<Query_CollisionLine, Always, Self, Float, Float, Float, Float, Int, Bool, Bool>("collision_line", 7, 0);
    // The count is read before the target.
    Bind<As<Made<-4>, Query_InstanceFind>::Call, Always, At<1, Int>, At<0, Int>, Self, Other>("instance_find", 2,
                                                                                                0);
    Bind<Instance_Exists, Always, Self, Other, Int>("instance_exists", 1, 0);
    Bind<Instance_CountTarget, Always, Self, Other, Int>("instance_number", 1, 0);
    Bind<Query_InstancePosition>("instance_position", 3, 0);
    Bind<Query_InstanceNearest>("instance_nearest", 3, 0);
    Bind<Query_InstanceFurthest>("instance_furthest", 3, 0);
    Bind<Query_InstancePlace, Always, Self, Float, Float, Int>("instance_place", 3, 0);
    // Games of the layer format create through depth or layer only.
    if (!Archive_NewerFormat()) Bind<As<Made<-1>, Instance_Create>::Call>("instance_create", 3, 0);
    Bind<As<Made<-1>, Instance_CreateDepth>::Call>("instance_create_depth", 4, 0);
    Builtin_Register("instance_create_layer", &F_InstanceCreateLayer, 4, 0);
    Bind<Instance_CopySelf, Copies, Self, Bool>("instance_copy", 1, 0);
    Bind<Instance_ChangeObject, Always, Self, Int, Bool>("instance_change", 2, 0);
    Bind<Instance_DestroyTarget, Always, Self, Other, OptionalInt<-1>, RunsEvents>("instance_destroy", -1, 0);
    Bind<Instance_SetSprite, Always, Self, Int>("instance_sprite", 1, 0);
    Bind<Query_PositionEmpty>("position_empty", 2, 0);
    Bind<As<Truth, Instance_PositionMeeting>::Call, Always, Self, Other, Float, Float, Int>("position_meeting", 3, 0);
    Bind<Query_PositionDestroy>("position_destroy", 2, 0);
    Bind<Query_PositionChange>("position_change", 4, 0);
    Bind<Query_ActiveInstanceAt>("instance_id_get", 1, 0);
    Bind<Instance_DeactivateAll, Always, Self, Bool>("instance_deactivate_all", 1, 0);
    Bind<Instance_DeactivateTarget, Always, Self, Other, Int>("instance_deactivate_object", 1, 0);
    Bind<Instance_DeactivateRegion, Always, Self, Float, Float, Float, Float, Bool, Bool>(
        "instance_deactivate_region", 6, 0);
    Bind<Instance_ActivateAll>("instance_activate_all", 0, 0);
    Bind<Instance_ActivateTarget, Always, Self, Other, Int>("instance_activate_object", 1, 0);
    Bind<Instance_ActivateRegion>("instance_activate_region", 5, 0);
    Bind<Instance_DeactivateRegionSpecial, Always, Self, Float, Float, Float, Float, Bool, Bool, Value, Value>(
        "instance_deactivate_region_special", 8, 0);
}
