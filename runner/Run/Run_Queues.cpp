/*
 * Run_ClearQueues has an empty body, so calling it changes no state.
 */
#include "Run/Run_Queues.h"

void Run_ClearQueues() {}
