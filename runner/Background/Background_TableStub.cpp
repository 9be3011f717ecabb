#include "Background/Background_Table.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Background_Find(const char*)
{
    return -1;
}
