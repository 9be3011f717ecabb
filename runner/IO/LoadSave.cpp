#include "IO/LoadSave.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Host/Host_Files.h"
#include "Main/Shell.h"
#include "Platform/MemoryManager.h"

namespace {

std::string InArea(const std::string& area, const std::string& name)
{
    if (!name.empty() && name[0] == '/') return name;
    return area + name;
}

void* ReadWhole(const std::string& path, size_t* length)
{
    if (length) *length = 0;
    std::vector<uint8_t> data;
    if (!Host_ReadFile(path, data)) return nullptr;
    void* block = MM_Alloc(data.size() + 1, true);
    if (!data.empty()) std::memcpy(block, data.data(), data.size());
    if (length) *length = data.size();
    return block;
}

} // namespace

std::string LoadSave_MapReadPath(const std::string& name)
{
    return InArea(Runner_GetGameDirectory(), name);
}

std::string LoadSave_MapWritePath(const std::string& name)
{
    return InArea(Runner_GetSaveDirectory(), name);
}

bool LoadSave_BundleFileExists(const char* name)
{
    return name && Host_FileExists(LoadSave_MapReadPath(name));
}

bool LoadSave_SaveFileExists(const char* name)
{
    return name && Host_FileExists(LoadSave_MapWritePath(name));
}

void* LoadSave_ReadBundleFile(const char* name, size_t* length)
{
    if (!name) return nullptr;
    return ReadWhole(LoadSave_MapReadPath(name), length);
}

void* LoadSave_ReadSaveFile(const char* name, size_t* length)
{
    if (!name) return nullptr;
    return ReadWhole(LoadSave_MapWritePath(name), length);
}

void FileArea_OptionsLoaded() {}
