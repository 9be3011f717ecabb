// The string builtins that read their first argument by its kind: string,
// string_format and string_hash_to_newline. The others are rows of
// Bind_Math.cpp over Support/TextEdit.h.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_String);
FUNCTION_BUILTIN(F_StringFormat);
FUNCTION_BUILTIN(F_StringHashToNewline);
