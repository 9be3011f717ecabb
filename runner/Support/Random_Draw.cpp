/*
 * Turns draw requests into calls of the shared generator. Real draws use one output and
 * whole-number draws two, through Random_Int64, so the kind of draw affects what later calls
 * receive. The whole-number forms compute in unsigned arithmetic, where wrapping is defined.
 */
#include "Support/Random_Draw.h"

#include "Host/Host_Clock.h"
#include "Support/Random.h"
#include "Support/Random_Int64.h"

double Random_Draw(double x)
{
    return Random_Real(1.0) * x;
}

double Random_DrawRange(double a, double b)
{
    const double lower = a < b ? a : b;
    const double upper = a < b ? b : a;
    return lower + Random_Real(1.0) * (upper - lower);
}

int64_t Random_DrawInt(int64_t n)
{
    // Stepping away from zero makes n itself reachable: 5 gives modulus 6, and -5 gives -6.
    const int64_t modulus = n >= 0 ? int64_t(uint64_t(n) + 1) : int64_t(uint64_t(n) - 1);
    return Random_Int64(modulus);
}

int64_t Random_DrawIntRange(int64_t a, int64_t b)
{
    const int64_t lower = a >= b ? b : a;
    const int64_t upper = a >= b ? a : b;
    // Ends 3 and 7 give modulus 5, so the offset is 0 to 4.
    const int64_t modulus = int64_t(uint64_t(upper) - uint64_t(lower) + 1);
    return int64_t(uint64_t(lower) + uint64_t(Random_Int64(modulus)));
}

int32_t Random_DrawIntRange32(int32_t a, int32_t b)
{
    const int32_t lower = a < b ? a : b;
    const int32_t upper = a < b ? b : a;
    const int32_t modulus = int32_t(uint32_t(upper) - uint32_t(lower) + 1u);
    return int32_t(uint32_t(lower) + uint32_t(Random_Int64(modulus)));
}

void Random_Reseed(uint32_t seed)
{
    Random_Seed(seed);
}

void Random_UseOldVersion(int32_t flag)
{
    Random_SetOldVersion(flag > 0);
}

uint32_t Random_SeedFromClock()
{
    // The raw clock: the time since the clock started plus its start reading.
    const uint64_t t = uint64_t(Host_ClockMicroseconds());
    const uint32_t lo = uint32_t(t);
    const uint32_t hi = uint32_t(t >> 32);
    // With hi 0 and lo 0x00010002 the seed is 0x00030003.
    const uint32_t seed = (hi + lo) ^ ((lo >> 16) & 0xFFFFu) ^ (lo << 16);
    return Random_Seed(seed);
}
