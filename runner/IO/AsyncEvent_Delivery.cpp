/*
 * Forwards each fired event through one stored function pointer, which is never null.
 */
#include "IO/AsyncEvent_Delivery.h"

namespace {

void DropEvent(int32_t)
{
}

constinit AsyncEvent_Dispatcher s_dispatch = &DropEvent;

} // namespace

void AsyncEvent_SetDispatcher(AsyncEvent_Dispatcher dispatch)
{
    s_dispatch = dispatch ? dispatch : &DropEvent;
}

void AsyncEvent_Fire(int subtype)
{
    s_dispatch(subtype);
}
