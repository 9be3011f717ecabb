// Builtins that reach script globals and instance variables by name
// (Bind_Variable), registered among the miscellaneous builtins.
#pragma once

void Function_Variable_Register();
