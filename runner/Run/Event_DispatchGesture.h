// Gesture events reach the instances: those under a touch that handle the
// event, then every handler of its global form.
#pragma once
#include <cstdint>
#include <vector>

void Gesture_CollectInstances(int32_t subtype, int32_t windowX, int32_t windowY, std::vector<int32_t>& ids,
                              bool append);
void Gesture_SendToInstances(int32_t kind, int32_t mapId, const std::vector<int32_t>& targets);
