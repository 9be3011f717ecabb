/*
 * Opens files while keeping paths below one guarded folder from passing through symbolic links.
 * Host_OpenGuarded cuts off the part below the folder and opens it relative to a descriptor of
 * that folder, by openat2 or by a walk over the components; other paths go to plain open.
 * Host_OpenGuardedParent sends the containing folder the same way, while Host_ReachesBeneath only
 * looks and hands out no descriptor. Each call works on its own copy of the folder's name, taken
 * under the lock.
 */
#include "Host/Host_Beneath.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// The folder file access is kept below (under the lock) and what the kernel
// was found to lack.
struct BeneathState {
    std::mutex lock;
    std::string guarded;  // without a trailing '/'
    // Set by the caller and kept apart from noOpenat2, so that clearing it does not forget what
    // the kernel answered.
    std::atomic<bool> walkOnly{false};
    std::atomic<bool> noOpenat2{false};  // the kernel said it has no openat2
};

BeneathState s_beneath;

std::string Guarded()
{
    std::lock_guard<std::mutex> hold(s_beneath.lock);
    return s_beneath.guarded;
}

// True when the path lies below the folder; rest is the part after it.
bool Below(const std::string& path, const std::string& folder, std::string& rest)
{
    if (folder.empty() || path.size() <= folder.size() + 1) return false;
    // The '/' test keeps a folder "/save" from matching "/saves/a".
    if (path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/') return false;
    size_t from = folder.size();
    while (from < path.size() && path[from] == '/') ++from;
    // Only slashes followed, so the path is the folder itself, which does not count as below.
    if (from == path.size()) return false;
    rest = path.substr(from);
    return true;
}

std::vector<std::string> Components(const std::string& rest)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < rest.size()) {
        size_t j = rest.find('/', i);
        if (j == std::string::npos) j = rest.size();
        // Empty and "." parts are dropped: "a//./b" gives "a" and "b". A ".." is kept for the
        // callers to refuse.
        if (j > i && rest.compare(i, j - i, ".") != 0) parts.push_back(rest.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

int OpenRoot(const std::string& folder)
{
    // O_PATH gives a mere starting point for the *at calls and needs no read permission on the
    // folder. Links in the folder's own path are followed.
    return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// One folder below dir, never through a link.
int StepInto(int dir, const std::string& name)
{
    const int fd = openat(dir, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    // O_PATH with O_NOFOLLOW gives the link itself when the name is one.
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        close(fd);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

// Opens the last part after stepping through the folders before it. The parts must not be empty.
// Root stays the caller's to close; every other folder descriptor is closed here. Any ".." is
// refused, even one that would stay inside.
int WalkOpen(int root, const std::vector<std::string>& parts, int flags, unsigned mode)
{
    int dir = root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "..") {
            if (dir != root) close(dir);
            errno = EXDEV;
            return -1;
        }
        const int next = StepInto(dir, parts[i]);
        if (dir != root) close(dir);
        if (next < 0) return -1;
        dir = next;
    }
    const std::string& leaf = parts.back();
    int fd = -1;
    if (leaf == "..") errno = EXDEV;
    else fd = openat(dir, leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    // With O_PATH, O_NOFOLLOW does not fail on a link but opens the link itself, so the type is
    // checked afterwards.
    if (fd >= 0 && (flags & O_PATH)) {
        struct stat st{};
        if (fstat(fd, &st) != 0 || S_ISLNK(st.st_mode)) {
            close(fd);
            fd = -1;
            errno = ELOOP;
        }
    }
    // The close below may change errno, which the caller reads.
    const int saved = errno;
    if (dir != root) close(dir);
    errno = saved;
    return fd;
}

int KernelOpen(int root, const std::string& rest, int flags, unsigned mode)
{
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    // Unlike open, openat2 fails on a non-zero mode when nothing is to be created.
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(syscall(SYS_openat2, root, rest.c_str(), &how, sizeof how));
}

int OpenBelow(const std::string& folder, const std::string& rest, int flags, unsigned mode)
{
    const std::vector<std::string> parts = Components(rest);
    // A rest such as "./." names nothing below the folder; stopping here also keeps WalkOpen's
    // list from being empty.
    if (parts.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int root = OpenRoot(folder);
    if (root < 0) return -1;
    int fd = -1;
    bool walk = s_beneath.walkOnly.load() || s_beneath.noOpenat2.load();
    if (!walk) {
        fd = KernelOpen(root, rest, flags, mode);
        // A kernel or a sandbox without openat2: the walk does the same.
        if (fd < 0 && (errno == ENOSYS || errno == EPERM)) {
            // ENOSYS holds for every later call and is remembered. EPERM can concern this one
            // file, so openat2 is tried again next time.
            if (errno == ENOSYS) s_beneath.noOpenat2 = true;
            walk = true;
        }
    }
    if (walk) fd = WalkOpen(root, parts, flags, mode);
    const int saved = errno;
    close(root);
    errno = saved;
    return fd;
}

// Splits by text alone: "/a/b/" gives "/a" and leaf "b", "b" gives ".", and "/b" gives "/". For
// "/" or an empty path the leaf is empty, which Host_OpenGuardedParent refuses.
std::string ParentOf(const std::string& path, std::string& leaf)
{
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) {
        leaf = path.substr(0, end);
        return ".";
    }
    leaf = path.substr(slash + 1, end - slash - 1);
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

void Host_SetGuardedFolder(const std::string& folder)
{
    // Below expects the separator right after the folder's name, so trailing slashes must go.
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    std::lock_guard<std::mutex> hold(s_beneath.lock);
    s_beneath.guarded = f;
}

void Host_SetBeneathWalkOnly(bool walkOnly)
{
    s_beneath.walkOnly = walkOnly;
}

bool Host_ReachesBeneath(const std::string& path)
{
    std::string rest;
    const std::string folder = Guarded();
    if (!Below(path, folder, rest)) return true;
    const std::vector<std::string> parts = Components(rest);
    const int root = OpenRoot(folder);
    if (root < 0) return true;  // nothing below it exists yet
    bool ok = true;
    int dir = root;
    for (size_t i = 0; i < parts.size() && ok; ++i) {
        if (parts[i] == "..") {
            ok = false;
            break;
        }
        // Looks at the entry itself without following it, so a link is seen as a link.
        struct stat st{};
        if (fstatat(dir, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;  // made inside later
        if (S_ISLNK(st.st_mode)) {
            ok = false;
            break;
        }
        if (i + 1 == parts.size() || !S_ISDIR(st.st_mode)) break;
        const int next = StepInto(dir, parts[i]);
        if (dir != root) close(dir);
        dir = next;
        if (dir < 0) {
            ok = errno != ELOOP;  // swapped for a link since the look
            break;
        }
    }
    // dir is -1 after a failed step and may still be root, which is closed just once, below.
    if (dir >= 0 && dir != root) close(dir);
    close(root);
    return ok;
}

int Host_OpenGuarded(const std::string& path, int flags, unsigned mode)
{
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::string rest;
    const std::string folder = Guarded();
    if (Below(path, folder, rest)) return OpenBelow(folder, rest, flags, mode);
    return open(path.c_str(), flags | O_CLOEXEC, mode);
}

int Host_OpenGuardedParent(const std::string& path, std::string& leaf)
{
    const std::string parent = ParentOf(path, leaf);
    // Such a leaf names no entry of the parent that an *at call could work on.
    if (leaf.empty() || leaf == "." || leaf == "..") {
        errno = EINVAL;
        return -1;
    }
    // For a path directly in the guarded folder the parent is that folder, which is not below
    // itself and so is opened plainly.
    return Host_OpenGuarded(parent, O_PATH | O_DIRECTORY);
}
