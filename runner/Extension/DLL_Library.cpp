#include "Extension/DLL_Library.h"

#include "Debug/Console.h"
#include "Host/Host_Library.h"
#include "Host/Host_Process.h"
#include "IO/LoadSave.h"

namespace {

// The ".so" twin of a ".dll" name (any case), or empty.
std::string SharedObjectTwin(const std::string& name)
{
    const size_t n = name.size();
    if (n < 4 || name[n - 4] != '.') return {};
    for (size_t i = 0; i < 3; ++i)
        if ((name[n - 3 + i] | 0x20) != "dll"[i]) return {};
    return name.substr(0, n - 4) + ".so";
}

// A library is only looked for in the areas: a name that maps outside the
// save area is not a refused save, so nothing is said about it.
bool FoundInAreas(const std::string& name, std::string* path)
{
    if (name.empty()) return false;
    for (const std::string& mapped : {LoadSave_MapSaveAreaPath(name), LoadSave_MapReadPath(name)})
        if (!mapped.empty() && LoadSave_CanOpen(mapped)) {
            *path = mapped;
            return true;
        }
    return false;
}

// The folder a library loads in: the name's part up to its last slash (the
// last backslash where it has no slash), empty for a bare name. A relative
// folder is taken from the current one, and the name then loads by its full
// path, as it would be found from the current folder, not again from inside
// that folder.
std::string LoadFolder(const std::string& name, std::string* path)
{
    size_t cut = name.rfind('/');
    if (cut == std::string::npos) cut = name.rfind('\\');
    *path = name;
    if (cut == std::string::npos) return {};
    std::string folder = name.substr(0, cut + 1);
    if (folder[0] != '/' && name.find('/') != std::string::npos) {
        const std::string here = Host_GetWorkingDirectory();
        if (here.empty()) return {};
        folder = here + "/" + folder;
        *path = here + "/" + name;
    }
    return folder;
}

HostLibrary* OpenInItsFolder(const std::string& name, std::string* reason = nullptr)
{
    std::string path;
    const std::string folder = LoadFolder(name, &path);
    return Host_LibraryOpenInFolder(path, folder, reason);
}

} // namespace

std::string DLL_ResolveLibraryName(const std::string& name)
{
    std::string path;
    if (FoundInAreas(name, &path)) return path;
    const std::string twin = SharedObjectTwin(name);
    if (!twin.empty() && FoundInAreas(twin, &path)) return path;
    return name;
}

HostLibrary* DLL_LoadLibrary(const std::string& resolved)
{
    std::string reason;
    HostLibrary* library = OpenInItsFolder(resolved, &reason);
    const std::string twin = SharedObjectTwin(resolved);
    if (!library && !twin.empty()) library = OpenInItsFolder(twin);
    if (!library) {
        // No loader error code exists here: 126 is the code of a module that
        // could not be found, which is what every failure amounts to.
        Console_Output()->Output("LoadLibraryA failed with error code %d\n", 126);
        Console_Debug()->Output("%s: %s\n", resolved.c_str(), reason.c_str());
    }
    return library;
}
