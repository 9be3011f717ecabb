// The dialog builtins; Interaction_RegisterBuiltins registers them among
// its own.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_ShowMessage);
FUNCTION_BUILTIN(F_ShowQuestion);
FUNCTION_BUILTIN(F_ShowMessageAsync);
FUNCTION_BUILTIN(F_ShowQuestionAsync);
// Leaves result untouched when the player cancels, where F_GetString sets an empty string.
FUNCTION_BUILTIN(F_GetInteger);
FUNCTION_BUILTIN(F_GetIntegerAsync);
FUNCTION_BUILTIN(F_GetString);
FUNCTION_BUILTIN(F_GetStringAsync);
FUNCTION_BUILTIN(F_GetLoginAsync);
FUNCTION_BUILTIN(F_GetOpenFilename);
FUNCTION_BUILTIN(F_GetSaveFilename);
// The two Ext forms also read a starting folder and a title from arguments 2 and 3.
FUNCTION_BUILTIN(F_GetOpenFilenameExt);
FUNCTION_BUILTIN(F_GetSaveFilenameExt);
