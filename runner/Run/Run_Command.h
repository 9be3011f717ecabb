// Back ends of the instance builtins: creating an instance with its first
// events and destroying one.
#pragma once
#include <cstdint>

class CInstance;

// In the current room, with PreCreate then Create run on it; null (after a
// runtime error) for an object that does not exist, or without a room.
CInstance* Instance_Create(float x, float y, int32_t objectIndex);
// Once only: Destroy then Clean Up (or only Clean Up without events), then
// the instance is marked destroyed and counted for the purge.
void Instance_Destroy(CInstance* instance, bool runDestroyEvent = true);
