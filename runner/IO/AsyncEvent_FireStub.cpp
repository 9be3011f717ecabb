#include "IO/AsyncRequest.h"

// No instance receives asynchronous events yet: the event goes nowhere.
void AsyncEvent_Fire(int) {}
