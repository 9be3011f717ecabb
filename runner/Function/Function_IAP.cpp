#include "Function/Function_Groups.h"

// The in-app purchase builtins are registered here.
void Function_IAP_Register() {}

#include "Function/Function_IAP.h"

void Purchase_ProcessEvents() {}
