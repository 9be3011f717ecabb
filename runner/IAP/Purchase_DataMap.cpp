#include "IAP/Purchase_DataMap.h"

int32_t Purchase_DataMapId = -1;
