#include "Background/Background_Table.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Background_Find(const char*)
{
    return -1;
}

bool Background_Exists(int32_t)
{
    return false;
}

int32_t Background_GetWidth(int32_t)
{
    return 0;
}

int32_t Background_GetHeight(int32_t)
{
    return 0;
}
