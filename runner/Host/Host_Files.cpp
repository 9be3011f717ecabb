/*
 * Lists, creates, moves, measures and reads files named by path. Creating and moving take a
 * descriptor of the parent folder and the last path component from Host_OpenGuardedParent, act
 * relative to that descriptor and close it here. The reading functions open their stream through
 * Host_OpenFile and differ in where the bytes go: a block of the caller's or a growing vector.
 */
#include "Host/Host_Files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Host/Host_Beneath.h"
#include "Host/Host_FileSystem.h"

bool Host_ListDirectory(const std::string& path, std::vector<HostDirEntry>& out)
{
    // Entries are appended, so whatever out already holds stays in front of them.
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (!dir) return false;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st{};
        std::string full = (path.empty() ? std::string(".") : path) + "/" + name;
        // lstat describes a link itself, so a link to a folder is listed with system set and
        // directory clear. An entry that cannot be examined, such as one deleted meanwhile, is
        // left out.
        if (lstat(full.c_str(), &st) != 0) continue;
        HostDirEntry entry;
        entry.name = name;
        entry.directory = S_ISDIR(st.st_mode);
        entry.readOnly = (st.st_mode & S_IWUSR) == 0;
        entry.hidden = name[0] == '.';
        entry.system = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
        out.push_back(std::move(entry));
    }
    closedir(dir);
    return true;
}

bool Host_MakeDirectory(const std::string& path)
{
    std::string leaf;
    const int dir = Host_OpenGuardedParent(path, leaf);
    if (dir < 0) return false;
    const bool ok = mkdirat(dir, leaf.c_str(), 0777) == 0;
    close(dir);
    return ok;
}

bool Host_MoveFile(const std::string& from, const std::string& to)
{
    std::string fromLeaf, toLeaf;
    const int fromDir = Host_OpenGuardedParent(from, fromLeaf);
    // When the first parent fails, toDir is -1 too, so the later steps are skipped and only open
    // descriptors are closed.
    const int toDir = fromDir < 0 ? -1 : Host_OpenGuardedParent(to, toLeaf);
    bool ok = toDir >= 0;
    // Never replace an existing file, as a move on the original platform does not.
    if (ok) ok = faccessat(toDir, toLeaf.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
    if (ok) ok = renameat(fromDir, fromLeaf.c_str(), toDir, toLeaf.c_str()) == 0;
    if (toDir >= 0) close(toDir);
    if (fromDir >= 0) close(fromDir);
    return ok;
}

bool Host_FileExists(const std::string& path)
{
    return Host_PathKind(path) == HostPathKind::File;
}

int64_t Host_FileSize(const std::string& path)
{
    struct stat st{};
    // stat follows links, so a link to a regular file gives the size of its target.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

bool Host_ReadFileInto(const std::string& path, void* block, size_t capacity, size_t* length)
{
    *length = 0;
    FILE* f = Host_OpenFile(path, "rb");
    if (!f) return false;
    auto* p = static_cast<uint8_t*>(block);
    size_t n;
    while (*length < capacity && (n = std::fread(p + *length, 1, capacity - *length, f)) > 0) *length += n;
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool Host_ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    return Host_ReadFileUpTo(path, SIZE_MAX, out, nullptr);
}

bool Host_ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& out, bool* cut)
{
    if (cut) *cut = false;
    FILE* f = Host_OpenFile(path, "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    // The last request shrinks to what the limit leaves: a limit of 70000 on a longer file reads
    // 65536 bytes, then 4464.
    while (out.size() < limit && (n = std::fread(buf, 1, std::min(sizeof buf, limit - out.size()), f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    // One byte more tells a file of exactly the limit from a longer one.
    if (ok && cut && out.size() >= limit) *cut = std::fread(buf, 1, 1, f) == 1;
    std::fclose(f);
    return ok;
}
