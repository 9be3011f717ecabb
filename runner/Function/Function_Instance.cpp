#include "Code/Builtin_Groups.h"

// The instance, motion, collision, room and game builtins are registered here.
void Function_Instance_Register() {}
