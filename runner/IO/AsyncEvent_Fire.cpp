#include "IO/AsyncRequest.h"
#include "Run/Event_Perform.h"

namespace {
// The asynchronous subtypes that reach the scripts through this route;
// purchase and networking events (65, 66, 68) have their own.
bool IsDeliveredHere(int subtype)
{
    return (subtype >= 60 && subtype <= 64) || subtype == 67 || (subtype >= 69 && subtype <= 75);
}
} // namespace

void AsyncEvent_Fire(int subtype)
{
    if (!IsDeliveredHere(subtype)) return;
    Event_PerformAll(7, subtype);
}
