#include "Host/Host_FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

HostPathKind Host_PathKind(const std::string& path)
{
    struct stat st{};
    if (path.empty() || stat(path.c_str(), &st) != 0) return HostPathKind::None;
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
    struct stat st{};
    if (path.empty() || lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(path.c_str()) == 0;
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

bool Host_WriteFileAtomic(const std::string& path, const void* data, size_t length)
{
    if (path.empty()) return false;
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = data ? length : 0;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    // mkstemp makes the file private; files of the game get the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    if (ok) ok = fchmod(fd, 0666 & ~mask) == 0;
    if (ok) ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = rename(name.data(), path.c_str()) == 0;
    if (!ok) unlink(name.data());
    return ok;
}

FILE* Host_OpenFile(const std::string& path, const char* mode)
{
    if (path.empty() || !mode) return nullptr;
    return std::fopen(path.c_str(), mode);
}
