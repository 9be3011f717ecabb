/*
 * Gives a constant false, so a branch guarded by it never runs.
 */
#include "Support/VertexPlatform.h"

bool Support_ReturnFalse()
{
    return false;
}
