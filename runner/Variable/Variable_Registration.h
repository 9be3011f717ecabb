// Registration of every built-in variable row. The rows' order is their ids:
// the instance variables, then the first-global mark, then the globals.
#pragma once

// Clears the table, then registers the instance variables, sets the
// first-global mark and registers the global variables.
void Variable_InitBuiltins();
// The two registration passes.
void Variable_RegisterInstanceBuiltins();
void Variable_RegisterGlobalBuiltins();
