#include "Option/Options_Constants.h"

// No options chunk is read yet: the game has no constants.
int32_t Options_GetConstantCount()
{
    return 0;
}

const char* Options_GetConstantName(int32_t)
{
    return nullptr;
}

const char* Options_GetConstantValue(int32_t)
{
    return nullptr;
}
