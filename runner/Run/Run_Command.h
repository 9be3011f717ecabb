// Back ends of the instance builtins: creating an instance with its first
// events, destroying one, changing its object or sprite.
#pragma once
#include <cstdint>

class CInstance;

// In the current room, with PreCreate then Create run on it; null (after a
// runtime error) for an object that does not exist, or without a room.
CInstance* Instance_Create(float x, float y, int32_t objectIndex);
// The same at that depth.
// Instance_Create with, when motion is given, its speed (motion[0]) then its
// direction (motion[1]) set before the first events.
CInstance* Instance_CreateWithMotion(float x, float y, int32_t objectIndex, const float* motion);
CInstance* Instance_CreateDepth(float x, float y, int32_t depth, int32_t objectIndex);
// The same on the layer with that id; a missing layer is reported on the
// console and gives null.
CInstance* Instance_CreateOnLayerId(float x, float y, int32_t layerId, int32_t objectIndex);
// The same on the layer with that name (ignoring case); a missing layer is a
// runtime error and gives null.
CInstance* Instance_CreateOnLayerName(float x, float y, const char* layerName, int32_t objectIndex);
// Once only: Destroy then Clean Up (or only Clean Up without events), then
// the instance is marked destroyed and counted for the purge.
void Instance_Destroy(CInstance* instance, bool runDestroyEvent = true);
// instance_change: nothing for the same object; a missing object is a
// runtime error. With perform, Destroy and Clean Up run before the change
// (unless the destroy already ran) and PreCreate and Create after it.
void Instance_ChangeObject(CInstance* instance, int32_t objectIndex, bool perform);
// A runtime error for a sprite that does not exist.
void Instance_SetSprite(CInstance* instance, int32_t spriteIndex);
