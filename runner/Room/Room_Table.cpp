#include "Room/Room_Table.h"

void Room_Free() {}
