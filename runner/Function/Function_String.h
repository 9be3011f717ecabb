// Text builtins: conversion to text, number formatting, characters and
// codes, lengths and positions (1-based, in characters unless named bytes),
// cutting, joining, replacing and counting, case and filters.
#pragma once
#include "Function/Function_Builtin.h"

FUNCTION_BUILTIN(F_String);
FUNCTION_BUILTIN(F_StringFormat);
FUNCTION_BUILTIN(F_Chr);
FUNCTION_BUILTIN(F_AnsiChar);
FUNCTION_BUILTIN(F_Ord);
FUNCTION_BUILTIN(F_StringLength);
FUNCTION_BUILTIN(F_StringPos);
FUNCTION_BUILTIN(F_StringCopy);
FUNCTION_BUILTIN(F_StringCharAt);
FUNCTION_BUILTIN(F_StringOrdAt);
FUNCTION_BUILTIN(F_StringByteLength);
FUNCTION_BUILTIN(F_StringByteAt);
FUNCTION_BUILTIN(F_StringSetByteAt);
FUNCTION_BUILTIN(F_StringDelete);
FUNCTION_BUILTIN(F_StringInsert);
FUNCTION_BUILTIN(F_StringLower);
FUNCTION_BUILTIN(F_StringUpper);
FUNCTION_BUILTIN(F_StringRepeat);
FUNCTION_BUILTIN(F_StringLetters);
FUNCTION_BUILTIN(F_StringDigits);
FUNCTION_BUILTIN(F_StringLettersDigits);
FUNCTION_BUILTIN(F_StringReplace);
FUNCTION_BUILTIN(F_StringReplaceAll);
FUNCTION_BUILTIN(F_StringCount);
FUNCTION_BUILTIN(F_StringHashToNewline);
