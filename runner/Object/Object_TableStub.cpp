#include "Object/Object_Table.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Object_FindByName(const char*)
{
    return -1;
}
