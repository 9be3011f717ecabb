/*
 * Brings a script's folder path to '/' separators without trailing ones and has the host remove
 * it; null or empty fails.
 */
#include "IO/Directory.h"

#include <string>

#include "Host/Host_FileSystem.h"
#include "IO/File_Names.h"

bool Directory_DeleteUtf8(const char* folder)
{
    if (!folder || !*folder) return false;
    std::string path = File_ToHostSeparators(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return Host_RemoveTree(path);
}
