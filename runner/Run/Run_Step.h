// The step: the event phases of one frame for the current room, with the
// queued instance changes applied after each phase. A phase that requests
// a room change, restart or game end ends the step there.
#pragma once
#include <cstdint>

void Run_Step();

// Microseconds between the starts of the last two steps (delta_time).
int64_t Run_DeltaTime();
