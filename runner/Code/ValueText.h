// The text of a value, as string conversion, concatenation, messages and the
// debugger print it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/RValue.h"

// Appends a zero-terminated text to the buffer triple (write cursor, block
// start, capacity in bytes), growing the memory-manager block to the larger
// of twice the capacity and the need + 1. A null start begins a new block.
void TextCursor_Append(char** cursor, char** start, int32_t* capacity, const char* text);
// Bytes a number's text may take with its zero byte (a real far from 0
// prints all its digits).
constexpr size_t RVALUE_NUMBER_TEXT_BYTES = 400;
// Writes the text of a real, integer or boolean value, as RValue_AppendText
// writes it, into out (RVALUE_NUMBER_TEXT_BYTES); false, with nothing
// written, for a value of another kind.
bool RValue_NumberText(const RValue* value, char* out);
// Appends the value's text to the buffer triple.
void RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value);
