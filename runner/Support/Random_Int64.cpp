#include "Support/Random_Int64.h"

#include "Support/Random.h"

int64_t Random_Int64(int64_t n)
{
    const uint64_t low = Random_Next();
    const uint64_t high = Random_Next() & 0x7FFFFFFFu;
    const uint64_t v = (high << 32) | low;
    // The magnitude in unsigned arithmetic: |INT64_MIN| has no signed form.
    const uint64_t magnitude = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
    if (magnitude == 0) return 0;
    const uint64_t r = v % magnitude;
    return n < 0 ? int64_t(0 - r) : int64_t(r);
}
