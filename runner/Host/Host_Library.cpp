#include "Host/Host_Library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

HostLibrary* Host_LibraryOpenInFolder(const std::string& path, const std::string& folder, std::string* error)
{
    // The way back is held open, so it is the same folder even if its path
    // changes while the library loads.
    const int back = folder.empty() ? -1 : open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be entered leaves the load where the process stands.
    if (back >= 0 && chdir(folder.c_str()) != 0) errno = 0;
    HostLibrary* library = Host_LibraryOpen(path, error);
    if (back >= 0 && fchdir(back) != 0)
        std::fprintf(stderr, "The current folder could not be restored after loading %s\n", path.c_str());
    if (back >= 0) close(back);
    return library;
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
