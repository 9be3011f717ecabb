#include "IO/LoadSave.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Host/Host_Beneath.h"
#include "Host/Host_FileSystem.h"
#include "Host/Host_Files.h"
#include "Host/Host_Process.h"
#include "IO/File_Folders.h"
#include "IO/File_Names.h"
#include "IO/PathList.h"
#include "IO/Runner_Directories.h"
#include "Option/Run_State.h"
#include "Platform/MemoryManager.h"

namespace {

// The name as a full, lexically normalised path ("." and ".." folded,
// relative names resolved against the current directory).
std::string FullPath(const std::string& name)
{
    if (name.empty()) return std::string();
    return Host_GetFullPath(File_ToHostSeparators(name));
}

// F after the folder and the separator that follows it.
std::string Rest(const std::string& full, const std::string& folder)
{
    size_t n = folder.size();
    while (n > 0 && folder[n - 1] == '/') --n;
    return n + 1 >= full.size() ? std::string() : full.substr(n + 1);
}

std::string InFolder(const std::string& folder, const std::string& rest)
{
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    return out + rest;
}

std::string Bounded(std::string path)
{
    if (path.size() >= LoadSave_PathCapacity) path.clear();
    return path;
}

// True when no link stands on the path's way below the save folder. The
// textual mapping alone would let a link inside the area (to a folder or a
// file elsewhere) carry writes and reads out of it. This only picks the
// message: every open below the save folder walks the same way from the
// opened folder and refuses a link that appears after this look.
bool StaysInSaveArea(const std::string& path)
{
    return Host_ReachesBeneath(path);
}

const std::string& WorkingDirectory()
{
    return RunState_Get().workingDirectory;
}

} // namespace

std::string LoadSave_MapReadPath(const std::string& name)
{
    const std::string full = FullPath(name);
    if (full.empty()) return std::string();
    const std::string cwd = File_GetCurrentDirectory();
    const std::string& bundle = Runner_GetGameDirectory();
    if (Path_IsInside(full, cwd)) {
        if (Path_IsInside(full, bundle)) return Bounded(full);
        return Bounded(InFolder(bundle, Rest(full, cwd)));
    }
    const std::string& working = WorkingDirectory();
    if (!working.empty() && Path_IsInside(full, working))
        return Bounded(InFolder(bundle, Rest(full, working)));
    // Anything else only when an open-file dialog chose it.
    if (PathList_Contains(PathList_Read(), full)) return Bounded(full);
    return std::string();
}

std::string LoadSave_MapReadPath(const char* name)
{
    return name ? LoadSave_MapReadPath(std::string(name)) : std::string();
}

namespace {

// The write mapping; report says whether a refused name and a chosen path
// that is redirected are told on the console.
std::string MapWrite(const std::string& name, bool report)
{
    const std::string full = FullPath(name);
    if (full.empty()) return std::string();
    const bool chosen = PathList_Contains(PathList_Write(), full);
    const std::string& save = Runner_GetSaveDirectory();
    std::string result;
    if (!save.empty()) {
        const std::string cwd = File_GetCurrentDirectory();
        const std::string& working = WorkingDirectory();
        // A path already in the save area stays where it is, also when the
        // save area lies inside the current or working folder. The folder is
        // matched as it is spelt and folded as names are (its spelling may
        // hold ".." parts), so a mapped path maps to itself again.
        const std::string saveFolded = FullPath(save);
        if (Path_IsInside(full, save)) result = full;
        else if (Path_IsInside(full, saveFolded)) result = InFolder(save, Rest(full, saveFolded));
        else if (Path_IsInside(full, cwd)) result = InFolder(save, Rest(full, cwd));
        else if (!working.empty() && Path_IsInside(full, working))
            result = InFolder(save, Rest(full, working));
        if (!result.empty() && !StaysInSaveArea(result)) {
            if (report) Console_Output()->Output("Error! not allowing save with filename '%s'\n", full.c_str());
            return std::string();
        }
    }
    if (!result.empty()) {
        if (chosen && report)
            Console_Output()->Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
        return Bounded(result);
    }
    if (chosen) return Bounded(full);
    if (report) Console_Output()->Output("Error! not allowing save with filename '%s'\n", full.c_str());
    return std::string();
}

} // namespace

std::string LoadSave_MapWritePath(const std::string& name)
{
    return MapWrite(name, true);
}

std::string LoadSave_MapSaveAreaPath(const std::string& name)
{
    return MapWrite(name, false);
}

std::string LoadSave_MapWritePath(const char* name)
{
    return name ? LoadSave_MapWritePath(std::string(name)) : std::string();
}

void* LoadSave_ReadWholeFile(const std::string& fullPath, size_t* length)
{
    if (length) *length = 0;
    if (Host_FileSize(fullPath) > int64_t(LoadSave_WholeFileLimit)) return nullptr;
    bool cut = false;
    void* block = LoadSave_ReadFileUpTo(fullPath, LoadSave_WholeFileLimit, length, &cut);
    if (!cut) return block;
    // A file that grew past the limit while it was read.
    MemoryManager_Free(block);
    if (length) *length = 0;
    return nullptr;
}

void* LoadSave_ReadFileUpTo(const std::string& fullPath, size_t limit, size_t* length, bool* cut)
{
    if (length) *length = 0;
    if (cut) *cut = false;
    if (fullPath.empty() || Host_PathKind(fullPath) != HostPathKind::File) return nullptr;
    const int64_t size = Host_FileSize(fullPath);
    if (size <= 0) {
        // Files that report no size (those the system makes up as they are
        // read) are small: read them as they come.
        std::vector<uint8_t> data;
        if (!Host_ReadFileUpTo(fullPath, limit, data, cut)) return nullptr;
        void* block = MM_Alloc(data.size() + 1, true);
        if (!block) return nullptr;
        if (!data.empty()) std::memcpy(block, data.data(), data.size());
        if (length) *length = data.size();
        return block;
    }
    // Straight into one block of the file's size and a terminating zero:
    // never a second copy, and a file the memory manager cannot hold in
    // one block is refused, not copied into nothing.
    const size_t want = uint64_t(size) > limit ? limit : size_t(size);
    if (want >= SIZE_MAX - 1) return nullptr;
    auto* block = static_cast<uint8_t*>(MM_Alloc(want + 1, false));
    if (!block) return nullptr;
    size_t got = 0;
    if (!Host_ReadFileInto(fullPath, block, want, &got)) {
        MemoryManager_Free(block);
        return nullptr;
    }
    block[got] = 0;
    if (length) *length = got;
    if (cut) *cut = uint64_t(size) > want;
    return block;
}

void* LoadSave_ReadBundleFile(const char* name, size_t* length)
{
    if (length) *length = 0;
    return name ? LoadSave_ReadWholeFile(LoadSave_MapReadPath(name), length) : nullptr;
}

void* LoadSave_ReadSaveFile(const char* name, size_t* length)
{
    if (length) *length = 0;
    return name ? LoadSave_ReadWholeFile(LoadSave_MapWritePath(name), length) : nullptr;
}

bool LoadSave_WriteSaveFile(const char* name, const void* data, size_t length)
{
    const std::string path = LoadSave_MapWritePath(name);
    if (path.empty()) return false;
    File_CreateDirectoryOf(path);
    return Host_WriteFileAtomic(path, data, length);
}

bool LoadSave_CanOpen(const std::string& fullPath)
{
    if (Host_PathKind(fullPath) != HostPathKind::File) return false;
    FILE* f = Host_OpenFile(fullPath, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool LoadSave_BundleFileExists(const char* name)
{
    return name && LoadSave_CanOpen(LoadSave_MapReadPath(name));
}

bool LoadSave_SaveFileExists(const char* name)
{
    return name && LoadSave_CanOpen(LoadSave_MapWritePath(name));
}

bool LoadSave_DeleteSaveFile(const char* name)
{
    const std::string path = LoadSave_MapWritePath(name);
    return !path.empty() && Host_RemoveFile(path);
}

void FileArea_OptionsLoaded() {}
