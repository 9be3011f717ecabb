#include "Buffer/Buffer_FileArea.h"

#include <vector>

#include "Host/Host_FileSystem.h"
#include "Host/Host_FileWrite.h"
#include "IO/LoadSave.h"

namespace {

std::vector<std::string>& UserSaveFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

} // namespace

bool BufferFile_IsSafeName(const char* name)
{
    if (!name || !*name) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    // Each part between separators (either slash) must not be "..".
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (*p == '\0') break;
            part = p + 1;
        }
    }
    return true;
}

// Written names go through the file areas' write mapping, so a buffer file
// is saved or refused exactly as a text or ini file of the same name is.
std::string BufferFile_SavePath(const char* name)
{
    return LoadSave_MapWritePath(name);
}

bool BufferFile_WriteSave(const char* name, const void* data, size_t size)
{
    const std::string path = BufferFile_SavePath(name);
    if (path.empty()) return false;
    if (!Host_MakeParentDirectories(path)) return false;
    return Host_WriteFileAtomic(path, data, size);
}

void* BufferFile_Read(const char* name, size_t* length)
{
    if (length) *length = 0;
    if (!BufferFile_IsSafeName(name)) return nullptr;
    if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, length);
    if (LoadSave_BundleFileExists(name)) return LoadSave_ReadBundleFile(name, length);
    return nullptr;
}

bool BufferFile_InBundle(const char* name)
{
    return BufferFile_IsSafeName(name) && LoadSave_BundleFileExists(name);
}

void BufferFile_AddUserSaveFolder(const char* folder)
{
    if (folder) UserSaveFolders().emplace_back(folder);
}
