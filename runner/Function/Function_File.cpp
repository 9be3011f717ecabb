#include "Code/Builtin_Groups.h"

// The file, text-file, byte-file and ini builtins are registered here.
void Function_File_Register() {}
