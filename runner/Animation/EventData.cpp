#include "Animation/EventData.h"

int32_t EventData_MapId = -1;
