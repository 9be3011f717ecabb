// The ds_* data structures.
// Shutdown: every structure of every kind destroyed; release mode: the grid
// access pair and the mixed-kinds warnings.
#pragma once

void DataStructures_FreeAll();
void DataStructures_SetReleaseMode(bool releaseMode);
