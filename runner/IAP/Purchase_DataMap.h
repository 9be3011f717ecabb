// The map of the in-app-purchase event being reported (iap_data).
#pragma once
#include <cstdint>

extern int32_t Purchase_DataMapId;  // -1 when none
