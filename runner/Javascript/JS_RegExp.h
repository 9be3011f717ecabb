// RegExp objects: patterns compiled by the PCRE library (bytes, no UTF-8
// mode), with bounded backtracking so that a pattern from a script can never
// hang the game; and the String methods that take them.
#pragma once
#include <cstdint>
#include <string>

#include "Javascript/JS_Object.h"

// The result of one search from a start offset.
enum class RegExpSearch { Match, NoMatch, Failed };

// The RegExp object a value holds, or null.
ZuObjectBase* RegExp_Of(const RValue* value);
// Makes a RegExp as the constructor does (pattern, flags): null with an
// exception in flight when it cannot.
ZuObjectBase* RegExp_Make(RValue* out, int32_t argc, RValue* args);
// The leftmost match at or after start: offsets (pairs, vectorSize ints)
// and the match's count (the library's result) on a match. A library error
// is reported on the trace console with errorText for codes outside the
// named ones, and ends the search.
RegExpSearch RegExp_Search(ZuObjectBase* regexp, const std::string& subject, int32_t start, int* offsets,
                           int vectorSize, int* count, const char* errorText);
// The number of capture groups of the pattern.
int32_t RegExp_CaptureCount(ZuObjectBase* regexp);
// The split steps with a RegExp separator: fills array.
void RegExp_Split(ZuObjectBase* array, ZuObjectBase* regexp, const std::string& subject, int32_t limit);

JS_NATIVE(RegExp_exec);
JS_NATIVE(String_match);
JS_NATIVE(String_replace);
JS_NATIVE(String_search);

void JS_InitRegExp(ZuObjectBase* global);
