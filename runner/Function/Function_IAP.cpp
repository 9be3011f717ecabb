#include "Function/Function_Groups.h"

// The in-app purchase builtins are registered here.
void Function_IAP_Register() {}
