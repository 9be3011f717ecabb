// Wide random integers of the script builtins, drawn from the shared WELL512
// generator.
#pragma once
#include <cstdint>

// sign(n) * (v mod |n|), where v is a 63-bit number built from two outputs,
// the first forming the low word and the second the high 31 bits. A negative
// n gives 0 or a negative number. n = 0 gives 0 (after the two draws).
int64_t Random_Int64(int64_t n);
