#include "Host/Host_Library.h"

#include <dlfcn.h>

struct HostLibrary {
    void* handle;
};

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
    return new HostLibrary{handle};
}

void* Host_LibrarySymbol(HostLibrary* library, const char* name)
{
    if (!library || !name) return nullptr;
    return dlsym(library->handle, name);
}

void Host_LibraryClose(HostLibrary* library)
{
    if (!library) return;
    dlclose(library->handle);
    delete library;
}
