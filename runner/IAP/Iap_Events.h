// Store events folded into the product and purchase tables before the
// scripts see them.
#pragma once
#include <cstdint>

// Folds the event map under the id into the tables and the store state;
// the map gains the keys its event type reports and loses "json".
void Iap_HandleEvent(int32_t mapId);
