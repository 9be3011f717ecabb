#include "Sound/Audio_Sounds.h"

// Nothing is loaded into this table yet: no name is found.
int32_t Audio_FindSound(const char*)
{
    return -1;
}
