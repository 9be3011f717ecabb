// The draws of the random builtins, and the seeding from the clock.
#pragma once
#include <cstdint>

// In [0, x).
double Random_Draw(double x);
// Between the two ends in either order; equal or unordered ends take b as the
// lower end.
double Random_DrawRange(double a, double b);
// 0 to n inclusive (n to 0 for a negative n).
int64_t Random_DrawInt(int64_t n);
// Between the two ends inclusive, in either order, with a 64-bit modulus.
int64_t Random_DrawIntRange(int64_t a, int64_t b);
// The same with the modulus computed in 32 bits; callers keep the range
// below 2^31.
int32_t Random_DrawIntRange32(int32_t a, int32_t b);
// Seeds the generator (the seed is not answered).
void Random_Reseed(uint32_t seed);
// The older mixing mask when flag is above 0.
void Random_UseOldVersion(int32_t flag);
// Seeds the generator from the raw clock; returns the seed.
uint32_t Random_SeedFromClock();
