#include "Host/Host_Library.h"

#include <dlfcn.h>

// A HostLibrary* is the loader's own handle: nothing of ours is allocated
// for it, so a library left loaded to the end of the process (its threads
// may still run) leaves no record behind.
namespace {

void* Handle(HostLibrary* library)
{
    return reinterpret_cast<void*>(library);
}

} // namespace

HostLibrary* Host_LibraryOpen(const std::string& path, std::string* error)
{
    if (path.empty()) {
        if (error) *error = "no library name";
        return nullptr;
    }
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* reason = dlerror();
            *error = reason ? reason : "cannot be loaded";
        }
        return nullptr;
    }
    return reinterpret_cast<HostLibrary*>(handle);
}

void* Host_LibrarySymbol(HostLibrary* library, const char* name)
{
    if (!library || !name) return nullptr;
    return dlsym(Handle(library), name);
}

void Host_LibraryClose(HostLibrary* library)
{
    if (!library) return;
    dlclose(Handle(library));
}
