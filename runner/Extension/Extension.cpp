/*
 * Placeholder entry points that report success at once and do no extension work.
 */
#include "Extension/Extension.h"

bool Extension_Load(const uint8_t*)
{
    return true;
}

bool Extension_Prepare()
{
    return true;
}

bool Extension_RunInitialisers()
{
    return true;
}

bool Extension_RunFinalisers()
{
    return true;
}

void ExtensionCallbacks_Drain() {}
