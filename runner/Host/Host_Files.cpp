#include "Host/Host_Files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

bool Host_ListDirectory(const std::string& path, std::vector<HostDirEntry>& out)
{
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (!dir) return false;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st{};
        std::string full = (path.empty() ? std::string(".") : path) + "/" + name;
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
    return mkdir(path.c_str(), 0777) == 0;
}

bool Host_MoveFile(const std::string& from, const std::string& to)
{
    // Never replace an existing file, as a move on the original platform does not.
    if (access(to.c_str(), F_OK) == 0) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Host_FileExists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Host_ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    return Host_ReadFileUpTo(path, SIZE_MAX, out, nullptr);
}

bool Host_ReadFileUpTo(const std::string& path, size_t limit, std::vector<uint8_t>& out, bool* cut)
{
    if (cut) *cut = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while (out.size() < limit && (n = std::fread(buf, 1, std::min(sizeof buf, limit - out.size()), f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    // One byte more tells a file of exactly the limit from a longer one.
    if (ok && cut && out.size() >= limit) *cut = std::fread(buf, 1, 1, f) == 1;
    std::fclose(f);
    return ok;
}
