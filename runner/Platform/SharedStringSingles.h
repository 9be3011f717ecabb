// Kept records of the empty text and of each text of one character of one
// or two bytes in its shortest form (codes 1 to 0x7FF), made at their first
// use and held for the rest of the run. A string builtin whose answer is
// such a text hands out a reference to the kept record instead of making
// and later freeing one of its own.
//
// The table holds a reference of its own, so every other holder sees a
// count of at least 2 and no record of it is ever written (the in-place
// appends take only a record its one holder sees). Its records are handed
// out and released on the thread that runs the game's code, as the game's
// own string records are (counts are not atomic).
#pragma once
#include <cstdint>

#include "Platform/SharedString.h"

// A new reference to the kept record of the count bytes at bytes, when they
// are the empty text or one character of the table (the record knows its
// characters); null for any other bytes.
SharedString* SharedString_Single(const char* bytes, int32_t count);
