/*
 * Holds one shared map id, -1 until set and after a reset.
 */
#include "Animation/EventData.h"

namespace {
int32_t s_mapId = -1;
} // namespace

int32_t EventData_MapId()
{
    return s_mapId;
}

void EventData_SetMapId(int32_t map)
{
    s_mapId = map;
}

void EventData_Reset()
{
    s_mapId = -1;
}
