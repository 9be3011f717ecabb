// Builtins of the main window, the clipboard and the program's priority.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_WindowHandle);
FUNCTION_BUILTIN(F_WindowDevice);
FUNCTION_BUILTIN(F_SetProgramPriority);
FUNCTION_BUILTIN(F_SetApplicationTitle);
FUNCTION_BUILTIN(F_ClipboardHasText);
FUNCTION_BUILTIN(F_ClipboardSetText);
FUNCTION_BUILTIN(F_ClipboardGetText);
