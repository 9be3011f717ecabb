// The text of a value, as string conversion, concatenation, messages and the
// debugger print it.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// Appends a zero-terminated text to the buffer triple (write cursor, block
// start, capacity in bytes), growing the memory-manager block to the larger
// of twice the capacity and the need + 1. A null start begins a new block.
void TextCursor_Append(char** cursor, char** start, int32_t* capacity, const char* text);
// Appends the value's text to the buffer triple.
void RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value);
