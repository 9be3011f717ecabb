// The ds_* data structures.
// Shutdown: every structure of every kind destroyed; release mode: the grid
// access pair and the mixed-kinds warnings.
#pragma once

void DataStructures_FreeAll();
// FreeAll, then the tables' own arrays freed (ids count from 0 again) and
// the settings back to their start.
void DataStructures_Reset();
void DataStructures_SetReleaseMode(bool releaseMode);
