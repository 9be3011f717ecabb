// The rows of the built-in instance variables (x, y, speed, ...), registered
// in table order so that a row's index is its variable id.
#include "Variable/Variable_BuiltIn.h"

void Variable_RegisterInstanceBuiltins()
{
}
