// Start and end of the per-run state of the game.
#pragma once
#include "Option/Run_State.h"

// Early initialisation: captions, counters and flags to their start values.
void Run_InitState();
// After every game: frees the per-run texts and resets the per-run values.
void Run_FreeState();
