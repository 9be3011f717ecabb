/*
 * Keeps one set of counts, all zero until VARI_SetCounts replaces it whole.
 */
#include "Code/VariableCounts.h"

namespace {

constinit VariableCounts s_counts{0, 0, 0};

} // namespace

VariableCounts VARI_Counts()
{
    return s_counts;
}

void VARI_SetCounts(VariableCounts counts)
{
    s_counts = counts;
}
