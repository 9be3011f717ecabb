#include "Host/Host_FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Host/Host_Beneath.h"

HostPathKind Host_PathKind(const std::string& path)
{
    struct stat st{};
    const int fd = Host_OpenGuarded(path, O_PATH);
    if (fd < 0) return HostPathKind::None;
    const bool known = fstat(fd, &st) == 0;
    close(fd);
    if (!known) return HostPathKind::None;
    if (S_ISREG(st.st_mode)) return HostPathKind::File;
    if (S_ISDIR(st.st_mode)) return HostPathKind::Directory;
    return HostPathKind::Other;
}

std::string Host_ResolvePath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return std::string();
    size_t cut = path.size();
    for (;;) {
        const std::string head = path.substr(0, cut == 0 ? 1 : cut);
        if (char* real = realpath(head.c_str(), nullptr)) {
            std::string out = real;
            std::free(real);
            if (cut < path.size()) {
                if (out.back() != '/') out += '/';
                out.append(path, path[cut] == '/' ? cut + 1 : cut, std::string::npos);
            }
            return out;
        }
        // Something is there but does not resolve (a dangling link, a loop,
        // a folder we may not search): its real place is unknown.
        struct stat st{};
        if (errno != ENOENT && errno != ENOTDIR) return std::string();
        if (lstat(head.c_str(), &st) == 0) return std::string();
        if (cut == 0) return std::string();
        cut = path.rfind('/', cut - 1);
        if (cut == std::string::npos) return std::string();
    }
}

int Host_PathAttributes(const std::string& path)
{
    struct stat st{};
    if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
    int bits = 0;
    // The owner's write bit, as the folder listing reads it (root may write anyway).
    if ((st.st_mode & S_IWUSR) == 0) bits |= HOST_ATTR_READONLY;
    const size_t slash = path.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (start < path.size() && path[start] == '.') bits |= HOST_ATTR_HIDDEN;
    if (S_ISDIR(st.st_mode)) bits |= HOST_ATTR_DIRECTORY;
    else if (!S_ISREG(st.st_mode)) bits |= HOST_ATTR_SYSTEM;
    return bits;
}

bool Host_RemoveFile(const std::string& path)
{
    std::string leaf;
    const int dir = Host_OpenGuardedParent(path, leaf);
    if (dir < 0) return false;
    struct stat st{};
    const bool ok = fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
                    unlinkat(dir, leaf.c_str(), 0) == 0;
    close(dir);
    return ok;
}

namespace {

bool s_treeFailed = false;

int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    // FTW_PHYS reports links as links (FTW_SL), which remove() unlinks itself.
    const int rc = (type == FTW_DP) ? rmdir(path) : unlink(path);
    if (rc != 0) s_treeFailed = true;
    return 0;
}

} // namespace

bool Host_RemoveTree(const std::string& path)
{
    struct stat st{};
    if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
    // A link named as the folder is removed itself, never followed; a file
    // is not a folder and stays.
    if (S_ISLNK(st.st_mode)) return unlink(path.c_str()) == 0;
    if (!S_ISDIR(st.st_mode)) return false;
    s_treeFailed = false;
    if (nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) != 0) return false;
    return !s_treeFailed;
}

namespace {

// A new file beside leaf in dir, under a name no one else holds.
int CreateTemporary(int dir, const std::string& leaf, std::string& name)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned long long seed = static_cast<unsigned long long>(getpid()) * 2654435761ull ^
                              static_cast<unsigned long long>(std::time(nullptr)) ^
                              reinterpret_cast<unsigned long long>(&name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = leaf + ".";
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            name += kDigits[(seed >> 33) % 36];
        }
        // The usual mode, less the umask, as any file of the game gets.
        const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

namespace {

thread_local std::string s_lastWriteError;

// Keeps errno's text as the reason of the failed write; false.
bool WriteFailed(int error)
{
    s_lastWriteError = std::strerror(error ? error : EIO);
    return false;
}

} // namespace

const std::string& Host_LastWriteError()
{
    return s_lastWriteError;
}

bool Host_WriteFileAtomic(const std::string& path, const void* data, size_t length)
{
    s_lastWriteError.clear();
    if (path.empty()) return WriteFailed(ENOENT);
    std::string leaf;
    const int dir = Host_OpenGuardedParent(path, leaf);
    if (dir < 0) return WriteFailed(errno);
    std::string name;
    const int fd = CreateTemporary(dir, leaf, name);
    if (fd < 0) {
        const int error = errno;
        close(dir);
        return WriteFailed(error);
    }
    const char* p = static_cast<const char*>(data);
    size_t left = data ? length : 0;
    int error = 0;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    // Both names are taken in the folder already opened: the file lands
    // where the folder was found, whatever happens to its path meanwhile.
    if (!error && renameat(dir, name.c_str(), dir, leaf.c_str()) != 0) error = errno;
    if (error) unlinkat(dir, name.c_str(), 0);
    close(dir);
    return error ? WriteFailed(error) : true;
}

namespace {

// fopen's mode text as open(2) flags; -1 for a mode fopen would refuse.
int FlagsOfMode(const char* mode)
{
    int flags = 0;
    switch (mode[0]) {
    case 'r': flags = O_RDONLY; break;
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return -1;
    }
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+') flags = (flags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
        else if (*m == 'x') flags |= O_EXCL;
    }
    return flags;
}

} // namespace

FILE* Host_OpenFile(const std::string& path, const char* mode)
{
    if (path.empty() || !mode) return nullptr;
    const int flags = FlagsOfMode(mode);
    if (flags < 0) return nullptr;
    const int fd = Host_OpenGuarded(path, flags, 0666);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, mode);
    if (!f) close(fd);
    return f;
}
