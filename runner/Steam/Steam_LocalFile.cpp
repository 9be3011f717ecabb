/*
 * Probes the save area before the bundle, so a saved file hides a bundled one.
 */
#include "Steam/Steam_LocalFile.h"

#include "IO/LoadSave.h"

std::string Steam_FindLocalFile(const char* name)
{
    if (!name) return {};
    if (LoadSave_SaveFileExists(name)) return LoadSave_MapWritePath(name);
    if (LoadSave_BundleFileExists(name)) return LoadSave_MapReadPath(name);
    return {};
}
