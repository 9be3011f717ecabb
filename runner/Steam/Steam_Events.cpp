/*
 * Turns a finished map into an event for the scripts and splits 64-bit ids into map values.
 */
#include "Steam/Steam_Events.h"

#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncRequest.h"

void Steam_PostEvent(int32_t mapId)
{
    AsyncEvent_Post(mapId, kSteamEventSubtype);
}

void Steam_MapAddUInt64(int32_t mapId, const char* key, uint64_t value)
{
    DsMap_AddInt64(mapId, key, uint32_t(value), uint32_t(value >> 32));
}
