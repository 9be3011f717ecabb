/*
 * Keeps one map id in process-wide state, -1 until set.
 */
#include "IAP/Purchase_DataMap.h"

namespace {
int32_t s_dataMapId = -1;
}

int32_t Purchase_GetDataMapId()
{
    return s_dataMapId;
}

void Purchase_SetDataMapId(int32_t id)
{
    s_dataMapId = id;
}
