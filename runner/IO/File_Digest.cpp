// Digests of files of the save area or the bundle.
#include "IO/File_Digest.h"

#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Digest_Text.h"

namespace {

// The whole file from the save area, else from the bundle; null in neither.
void* ReadEitherArea(const char* name, size_t* length)
{
    if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, length);
    if (LoadSave_BundleFileExists(name)) return LoadSave_ReadBundleFile(name, length);
    return nullptr;
}

template <std::string (*Digest)(const void*, size_t)>
std::string DigestOfFile(const char* name)
{
    size_t length = 0;
    void* data = name ? ReadEitherArea(name, &length) : nullptr;
    if (!data) return "";
    std::string digest = Digest(data, length);
    MemoryManager_Free(data);
    return digest;
}

} // namespace

std::string File_Md5(const char* name)
{
    return DigestOfFile<Digest_Md5Hex>(name);
}

std::string File_Sha1(const char* name)
{
    return DigestOfFile<Digest_Sha1Hex>(name);
}
