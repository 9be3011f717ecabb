#include "Run/Run_PrepareResources.h"

bool Run_PrepareResources()
{
    return true;
}
