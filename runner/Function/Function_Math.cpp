#include "Code/Builtin_Groups.h"

// The math, type, array, random and string builtins are registered here.
void Function_Math_Register() {}
