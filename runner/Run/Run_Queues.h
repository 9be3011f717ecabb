// The instance queues: activation changes, object changes and depth re-sorts.
#pragma once

void Run_ClearQueues();
