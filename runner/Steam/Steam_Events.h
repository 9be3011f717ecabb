// Answers that reach the scripts as asynchronous events of the Steam subtype.
#pragma once
#include <cstdint>

constexpr int kSteamEventSubtype = 69;

// Posts the map as a Steam event; the event owns it from here on.
void Steam_PostEvent(int32_t mapId);
// Adds a 64-bit integer value under the key.
void Steam_MapAddUInt64(int32_t mapId, const char* key, uint64_t value);
