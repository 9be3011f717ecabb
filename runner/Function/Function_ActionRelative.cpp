/*
 * Holds the relative flag shared by the action handlers, initially false.
 */
#include "Function/Function_ActionRelative.h"

bool actionRelative = false;
