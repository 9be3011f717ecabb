// Where asynchronous events go: the request list and the other async
// sources fire an event, and the run's event dispatch delivers it to the
// instances. The dispatch sits above IO, so it is installed at start-up;
// until then fired events are dropped.
#pragma once
#include <cstdint>

using AsyncEvent_Dispatcher = void (*)(int32_t subtype);

// Null restores the default (events are dropped).
void AsyncEvent_SetDispatcher(AsyncEvent_Dispatcher dispatch);
// Delivers one asynchronous event of the subtype with async_load set.
void AsyncEvent_Fire(int subtype);
