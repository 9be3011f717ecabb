// The whole render and sampler state as a ds_map, keyed by the state names
// ("zfunc", "mipbias3", ...), and set back from one.
#pragma once
#include <cstdint>

// A new map of every state; its id.
int32_t GpuState_ToMap();
// Sets each state the map names; other keys are passed over. An id that
// names no map is a runtime error report.
void GpuState_FromMap(int32_t id);
