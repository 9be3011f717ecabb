/*
 * Loads shared libraries at run time; RTLD_NOW makes an unresolved symbol fail the load instead of
 * a later call.
 */
#include "Host/Host_SystemLibrary.h"

#include <dlfcn.h>

void* Host_OpenSystemLibrary(const char* versioned, const char* plain)
{
    if (void* library = dlopen(versioned, RTLD_NOW | RTLD_LOCAL)) return library;
    return plain ? dlopen(plain, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* Host_SystemSymbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}
