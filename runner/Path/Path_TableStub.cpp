#include "Path/Path_Table.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Path_Find(const char*)
{
    return -1;
}

// The table is empty: no index holds a path.
CMotionPath* Path_Get(int32_t)
{
    return nullptr;
}
