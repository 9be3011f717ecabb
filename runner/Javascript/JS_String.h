// String objects and String.prototype. Positions and lengths that scripts
// see count UTF-16 units of the UTF-8 text; the methods that take regular
// expressions count bytes (JS_StringRegExp.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "Javascript/JS_Object.h"

// The construct hook of String, also ToObject's for strings.
JS_NATIVE(JS_NewStringObject);

// The text of this (ToString of the object): false when the method must
// end (a TypeError "NoMessage" thrown, or an exception already in flight).
bool String_ThisText(CInstance* self, std::string* out);
// The text of argument i (undefined when missing), with the same failures.
bool String_ArgText(int32_t argc, RValue* args, int32_t i, std::string* out);
// Sets out (released first) to a new string value of text.
void String_SetResult(RValue* out, const std::string& text);

void JS_InitString(ZuObjectBase* global);
