#include "Code/Builtin_Groups.h"

// The data-structure builtins are registered here.
void Function_Data_Structures_Register() {}
