#include "Function/Function_Geometry.h"
#include "Function/Function_Groups.h"
#include "Function/Function_InstanceBuiltins.h"
#include "Function/Function_Motion.h"
#include "Function/Function_Room.h"

// The instance, motion, collision, room and game builtins are registered here.
void Function_Instance_Register()
{
    Function_Motion_RegisterBuiltins();
    // The motion-planning builtins come here, between path_end and
    // collision_point, once the planners exist.
    Function_Instance_RegisterInstanceBuiltins();
    Function_Room_RegisterBuiltins();
    // The point-in-shape tests sit among the instance builtins in the table.
    Function_Geometry_RegisterTests();
}
