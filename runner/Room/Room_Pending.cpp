#include "Room/Room_Pending.h"

int32_t Run_PendingRoom = -1;
