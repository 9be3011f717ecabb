// `s = s + t` on a string only s holds: the text is appended to s's own
// record instead of copied into a new one.
#pragma once
#include <cstdint>

struct VMFrame;
class SharedString;

// Whether the add.v.v running in the frame (its word given) may append
// right to left in place: left's only holders are the add's own left entry
// and the local or global that the next instruction, a plain store, puts
// the sum in, which then holds the same record again. Appends when so and
// answers true (the left entry's reference becomes the sum's); else changes
// nothing. Never under a debugger, which may look at the variable between
// the two instructions.
bool VM_AppendToStoredString(VMFrame* frame, uint32_t word, SharedString* left, const SharedString* right);
