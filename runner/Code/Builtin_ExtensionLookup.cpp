/*
 * Holds one replaceable lookup pointer that is never null, so Builtin_FindExtension can call it
 * without a check.
 */
#include "Code/Builtin_ExtensionLookup.h"

namespace {

int32_t NoExtension(const char*)
{
    return -1;
}

constinit Builtin_ExtensionLookup s_lookup = &NoExtension;

} // namespace

void Builtin_SetExtensionLookup(Builtin_ExtensionLookup lookup)
{
    s_lookup = lookup ? lookup : &NoExtension;
}

int32_t Builtin_FindExtension(const char* name)
{
    return s_lookup(name);
}
