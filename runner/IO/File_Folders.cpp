/*
 * Thin calls to the host's file functions, each turning the path's '\' into '/' first. The part
 * with logic of its own is the folder tree: it recurses up to the first folder that exists, then
 * creates the missing ones on the way back.
 */
#include "IO/File_Folders.h"

#include "Host/Host_FileSystem.h"
#include "Host/Host_Files.h"
#include "Host/Host_Process.h"
#include "IO/File_Names.h"

FILE* File_OpenUtf8(const std::string& path, const char* mode)
{
    return Host_OpenFile(File_ToHostSeparators(path), mode);
}

std::string File_GetCurrentDirectory()
{
    return Host_GetWorkingDirectory();
}

bool File_Exists(const std::string& path)
{
    return Host_PathKind(File_ToHostSeparators(path)) == HostPathKind::File;
}

bool File_DirectoryExists(const std::string& path)
{
    return Host_PathKind(File_ToHostSeparators(path)) == HostPathKind::Directory;
}

bool File_CreateDirectory(const std::string& path)
{
    return Host_MakeDirectory(File_ToHostSeparators(path));
}

bool File_CreateDirectoryTree(const std::string& path)
{
    if (path.empty()) return false;
    std::string folder = path;
    File_StripTrailingBackslash(folder);
    // The root and a bare drive always exist.
    if (folder == "/" || (folder.size() == 2 && folder[1] == ':')) return true;
    if (File_DirectoryExists(folder)) return true;
    const std::string parent = File_DirectoryOf(folder);
    if (parent == folder) return true;
    // For "a/b/c" with only "a" present, the call for "a/b" creates that folder before "a/b/c" is
    // tried. An empty parent, as for "a" or "/a", ends the recursion.
    if (!parent.empty() && !File_CreateDirectoryTree(parent)) return false;
    // The second check still gives true when the folder came into being after the first one.
    return File_CreateDirectory(folder) || File_DirectoryExists(folder);
}

void File_CreateDirectoryOf(const std::string& path)
{
    const std::string folder = File_DirectoryOf(path);
    // The result is dropped, so a caller notices a failure only when it goes on to use the file's
    // path.
    if (!folder.empty()) File_CreateDirectoryTree(folder);
}
