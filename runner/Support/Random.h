// The WELL512a generator behind every random builtin. Seeded with 0 when the
// process starts; randomize and random_set_seed seed it again.
#pragma once
#include <cstdint>

// Refills the state from the seed and returns the seed.
uint32_t Random_Seed(uint32_t seed);
// Back to the start: seeded with 0, the newer mixing mask.
void Random_Reset();
// The last seed given.
uint32_t Random_GetSeed();
// Selects the older mixing mask (0xDA442D20) when set, else 0xDA442D24.
void Random_SetOldVersion(bool old);
uint32_t Random_Next();
// In [0, x): one output times 2^-32, times x unless x is exactly 1.
double Random_Real(double x);
// One output modulo |n| (0 to |n| - 1); 0 for n = 0.
uint32_t Random_Int(int32_t n);
