#include "Sound/SoundList.h"

// Nothing is loaded into this table yet: no name is found.
int32_t SoundList_Find(const char*)
{
    return -1;
}
