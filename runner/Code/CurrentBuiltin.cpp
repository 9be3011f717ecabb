/*
 * Defines one global name pointer, null until something sets it.
 */
#include "Code/CurrentBuiltin.h"

const char* g_CurrentBuiltinName = nullptr;
