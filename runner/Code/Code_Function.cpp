/*
 * Has an empty body, so a call changes no state.
 */
#include "Code/Code_Function.h"

void Code_Function_Free() {}
