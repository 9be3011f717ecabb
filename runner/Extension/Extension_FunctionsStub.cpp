#include "Extension/Extension_Functions.h"

// No extension package is loaded yet: no name is an extension function.
int32_t Extension_FindFunction(const char*)
{
    return -1;
}
