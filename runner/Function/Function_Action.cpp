#include "Function/Function_Groups.h"

// The legacy action builtins are registered here.
void Action_Register() {}
