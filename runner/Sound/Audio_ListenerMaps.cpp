// The listener as scripts read it: its values and its description as maps.
#include "DataStructures/DsEntryPoints.h"
#include "Sound/Audio_System.h"

int32_t Audio_GetListenerDataMap(int32_t index)
{
    float v[12];
    if (!Audio_GetListenerData(index, v)) return -1;
    // The keys pair with v by position, so their order must match the order Audio_GetListenerData
    // fills: v[3] becomes vx and v[11] becomes up_z.
    const char* keys[12] = {"x",        "y",        "z",        "vx",   "vy",   "vz",
                            "lookat_x", "lookat_y", "lookat_z", "up_x", "up_y", "up_z"};
    DsMapPair pairs[12];
    for (int i = 0; i < 12; ++i) pairs[i] = DsMapPair{keys[i], double(v[i]), nullptr};
    return DsMap_CreateFromPairs(pairs, 12);
}

int32_t Audio_GetListenerInfoMap(int32_t index)
{
    // Index 0 is the one listener; another index, or audio not in use, gives -1 and makes no map.
    if (!Audio_InUse() || index != 0) return -1;
    return DsMap_CreateFromPairs({{"name", 0.0, "default"}, {"mask", 1.0, nullptr}, {"index", 0.0, nullptr}});
}

int32_t Audio_GetListenerCount()
{
    return 1;
}
