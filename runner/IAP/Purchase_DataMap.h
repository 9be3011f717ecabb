// The map of the in-app-purchase event being reported (iap_data).
#pragma once
#include <cstdint>

// -1 when none.
int32_t Purchase_GetDataMapId();
void Purchase_SetDataMapId(int32_t id);
