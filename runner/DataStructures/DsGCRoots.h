// The data structures as roots of the script-object collector: every object
// value held in a live ds_map, ds_list, ds_stack, ds_queue, ds_grid or
// ds_priority stays alive while the structure holds it.
#pragma once
#include <cstdint>

// Adds the marker to the collector's roots; registering again changes nothing.
void DataStructures_RegisterGCRoots();
// Marks the values of every live structure, under "DsMutex".
void DataStructures_MarkGCRoots(uint32_t* bitmap, int32_t bitCount);
