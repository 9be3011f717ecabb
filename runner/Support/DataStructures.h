// The ds_* data structures.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void DataStructures_FreeAll();
void DataStructures_SetReleaseMode(bool releaseMode);
