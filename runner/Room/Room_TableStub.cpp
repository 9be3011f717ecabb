#include "Room/Room_Table.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Room_FindByName(const char*)
{
    return -1;
}
