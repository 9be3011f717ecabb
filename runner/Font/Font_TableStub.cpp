#include "Font/Font_Table.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Font_Find(const char*)
{
    return -1;
}
