// The string builtins that read their first argument by its kind: string,
// string_format and string_hash_to_newline; and those that read a string
// argument's record (Function_StringRecord.cpp). The others are rows of
// Bind_String.cpp over Support/TextEdit.h.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_String);
FUNCTION_BUILTIN(F_StringFormat);
FUNCTION_BUILTIN(F_StringHashToNewline);
FUNCTION_BUILTIN(F_StringLength);
FUNCTION_BUILTIN(F_StringPos);
FUNCTION_BUILTIN(F_StringCopy);
FUNCTION_BUILTIN(F_StringCharAt);

// The rows' direct forms (see BuiltinDirect): string of a number, and the
// four record rows on strings with a text and positions that are reals in
// the int32 range; any other call is declined and the handler answers it.
bool StringDirect_String(RValue* result, const RValue* args);
bool StringDirect_Length(RValue* result, const RValue* args);
bool StringDirect_Pos(RValue* result, const RValue* args);
bool StringDirect_Copy(RValue* result, const RValue* args);
bool StringDirect_CharAt(RValue* result, const RValue* args);

// Registers the string builtins from string_format to string_hash_to_newline;
// the maths family calls it at their place in its order.
void StringBuiltins_Bind();
