/*
 * Holds one process-wide generator state from which every draw is taken. Random_Next advances the
 * sixteen words and gives 32 bits, which Random_Real and Random_Int scale. The same seed, mask and
 * order of calls repeat the same sequence, and nothing here locks the state.
 */
#include "Support/Random.h"

namespace {

constexpr uint32_t kNewerMask = 0xDA442D24u;
constexpr uint32_t kOlderMask = 0xDA442D20u;

// The generator's sixteen words and where it stands in them, the last seed
// given, and the mixing mask.
struct Random_State {
    uint32_t words[16];
    uint32_t index;
    uint32_t seed;
    uint32_t mask;
};

constexpr Random_State Seeded(uint32_t seed, uint32_t mask)
{
    Random_State state{};
    state.seed = seed;
    state.mask = mask;
    uint32_t x = seed;
    for (uint32_t& word : state.words) {
        // The shifted value feeds the next step, so each word is below 65536; seed 0 gives 38
        // first.
        x = ((x * 214013u + 2531011u) >> 16) & 0x7FFFFFFFu;
        word = x;
    }
    return state;
}

// The process starts with the generator seeded with 0.
constinit Random_State s_random = Seeded(0, kNewerMask);
} // namespace

uint32_t Random_Seed(uint32_t seed)
{
    // The mask is carried over, so reseeding keeps the chosen version.
    s_random = Seeded(seed, s_random.mask);
    return seed;
}

void Random_Reset()
{
    s_random = Seeded(0, kNewerMask);
}

uint32_t Random_GetSeed()
{
    return s_random.seed;
}

void Random_SetOldVersion(bool old)
{
    s_random.mask = old ? kOlderMask : kNewerMask;
}

uint32_t Random_Next()
{
    uint32_t* w = s_random.words;
    uint32_t& i = s_random.index;
    uint32_t a = w[i];
    uint32_t c = w[(i + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = w[(i + 9) & 15];
    c ^= c >> 11;
    a = w[i] = b ^ c;
    uint32_t d = a ^ ((a << 5) & s_random.mask);
    // Adding 15 modulo 16 steps back one word, from 0 to 15.
    i = (i + 15) & 15;
    a = w[i];
    w[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return w[i];
}

double Random_Real(double x)
{
    double r = Random_Next() * (1.0 / 4294967296.0);
    return x == 1.0 ? r : x * r;
}

uint32_t Random_Int(int32_t n)
{
    // Returns without drawing, so the sequence does not advance.
    if (n == 0) return 0;
    uint32_t m = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
    return Random_Next() % m;
}
