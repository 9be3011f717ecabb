#include "Code/Builtin_Groups.h"

// The miscellaneous builtins are registered here.
void Function_Misc_Register() {}
