// The buffer form of a value, used by saved games, the globals save and the
// debugger: a kind word (s32) and a payload whose form depends on the kind.
#pragma once
#include "Code/RValue.h"

class IBuffer;

void RValue_WriteToBuffer(const RValue* value, IBuffer* buffer);
// Reads one value into a value that holds nothing (its old content is not
// released). Saved addresses never become live pointers: a pointer reads back
// as null. False when the data was cut short or an array was malformed; the
// value then holds what could be read.
bool RValue_ReadFromBuffer(RValue* value, IBuffer* buffer);

// Position of the first zero byte within the first n bytes, or n.
int String_BoundedLength(const char* text, int n);
