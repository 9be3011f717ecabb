#include "Support/Random.h"

namespace {
uint32_t s_state[16];
uint32_t s_index = 0;
uint32_t s_seed = 0;
uint32_t s_mask = 0xDA442D24u;

// The process starts with the generator seeded with 0.
struct SeedAtStart {
    SeedAtStart() { Random_Seed(0); }
} s_seedAtStart;
} // namespace

uint32_t Random_Seed(uint32_t seed)
{
    s_seed = seed;
    uint32_t x = seed;
    for (uint32_t& word : s_state) {
        x = ((x * 214013u + 2531011u) >> 16) & 0x7FFFFFFFu;
        word = x;
    }
    s_index = 0;
    return seed;
}

uint32_t Random_GetSeed()
{
    return s_seed;
}

void Random_SetOldVersion(bool old)
{
    s_mask = old ? 0xDA442D20u : 0xDA442D24u;
}

uint32_t Random_Next()
{
    uint32_t a = s_state[s_index];
    uint32_t c = s_state[(s_index + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s_state[(s_index + 9) & 15];
    c ^= c >> 11;
    a = s_state[s_index] = b ^ c;
    uint32_t d = a ^ ((a << 5) & s_mask);
    s_index = (s_index + 15) & 15;
    a = s_state[s_index];
    s_state[s_index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return s_state[s_index];
}

double Random_Real(double x)
{
    double r = Random_Next() * (1.0 / 4294967296.0);
    return x == 1.0 ? r : x * r;
}

uint32_t Random_Int(int32_t n)
{
    if (n == 0) return 0;
    uint32_t m = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
    return Random_Next() % m;
}
