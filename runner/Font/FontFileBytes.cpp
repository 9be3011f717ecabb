#include "Font/FontFileBytes.h"

#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "Host/Host_FileStamp.h"
#include "Host/Host_MappedFile.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

struct SharedFontFile {
    HostFileStamp stamp;
    std::weak_ptr<const FontFileBytes> bytes;
};

// The files fonts read, by path, and the lock that guards them.
struct FontFiles {
    std::mutex lock;
    std::map<std::string, SharedFontFile> byPath;
};

FontFiles& SharedFiles()
{
    static auto* files = new FontFiles;
    return *files;
}

} // namespace

FontFileBytes::~FontFileBytes()
{
    if (mapped) {
        HostMappedFile file{data, length};
        Host_UnmapFile(&file);
    } else {
        MemoryManager_Free(data);
    }
}

std::shared_ptr<const FontFileBytes> FontFile_Read(const char* name)
{
    std::string path;
    bool bundle = false;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_MapWritePath(name);
    else if ((bundle = LoadSave_BundleFileExists(name))) path = LoadSave_MapReadPath(name);
    if (path.empty()) return nullptr;

    // The stamp is taken before the read: a file that changes while it is
    // read has a newer stamp by the next look-up, which then reads it again.
    HostFileStamp stamp;
    const bool stamped = Host_FileStampOf(path, &stamp);
    FontFiles& shared = SharedFiles();
    std::lock_guard<std::mutex> hold(shared.lock);
    auto& files = shared.byPath;
    if (stamped) {
        const auto it = files.find(path);
        if (it != files.end() && it->second.stamp == stamp)
            if (auto kept = it->second.bytes.lock()) return kept;
    }
    auto bytes = std::make_shared<FontFileBytes>();
    HostMappedFile file;
    if (bundle && Host_MapFile(path, &file)) {
        bytes->data = file.data, bytes->length = file.length;
        bytes->mapped = true;
    } else {
        bytes->data = static_cast<uint8_t*>(LoadSave_ReadWholeFile(path, &bytes->length));
    }
    if (!bytes->data) return nullptr;
    // Forget files no font holds any more, so the table stays as small as
    // the set of files in use.
    for (auto it = files.begin(); it != files.end();)
        it = it->second.bytes.expired() ? files.erase(it) : std::next(it);
    if (stamped) files[path] = {stamp, bytes};
    else files.erase(path);
    return bytes;
}
